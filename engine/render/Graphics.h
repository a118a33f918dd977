// Drawing calls that image effects make while the renderer runs them: copying one picture to another
// through a material. Outside a frame (or headless) the calls do nothing.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class RenderBackend;

class Graphics {
public:
    // Draws source over the whole of destination through the material's image-effect shader (a plain copy
    // when the material is null). The shader reads source as "_MainTex".
    static void Blit(const RenderTexture& source, RenderTexture& destination,
                     const Material* material = nullptr);
    // The backend of the frame being drawn, or null outside one.
    static RenderBackend* activeBackend();
    static void SetActiveBackend(RenderBackend* backend);
};

}  // namespace engine
