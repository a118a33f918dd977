/*
 * Supplies a pass-through effect and filters an object's effects down to the active ones.
 */
#include "engine/render/ImageEffect.h"

#include "engine/core/GameObject.h"

namespace engine {

void ImageEffect::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    Graphics::Blit(source, destination, nullptr);
}

// The object must not be null; the returned pointers are borrowed.
std::vector<ImageEffect*> ImageEffect::EnabledOn(const GameObject* object) {
    std::vector<ImageEffect*> out;
    for (ImageEffect* e : object->GetComponents<ImageEffect>())
        if (e->isActiveAndEnabled()) out.push_back(e);
    return out;
}

}  // namespace engine
