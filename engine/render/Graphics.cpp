/*
 * Forwards blits to whichever backend is currently set, and drops them when none is.
 */
#include "engine/render/Graphics.h"

#include "engine/render/RenderBackend.h"

namespace engine {

namespace {
// Not owned; must be reset before the backend dies.
RenderBackend* active = nullptr;
}

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination, const Material* material) {
    if (active) active->Blit(source, destination, material);
}

RenderBackend* Graphics::activeBackend() {
    return active;
}

void Graphics::SetActiveBackend(RenderBackend* backend) {
    active = backend;
}

}  // namespace engine
