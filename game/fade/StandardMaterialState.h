// The transparent switch of a "Standard" material, shared by the chunk fade and the object blinker: what the
// material's blend values, keywords, render queue and colour were, the switch to alpha blending, and the way
// back.
#pragma once

#include "engine/core/Color.h"

namespace engine {
class Material;
}

namespace Classes::Impl::Fade {

class StandardMaterialState {
public:
    int SrcBlend = 1;
    int DstBlend = 0;
    int ZWrite = 1;
    bool AlphaTestOn = false;
    bool AlphaBlendOn = false;
    bool AlphaPremultiplyOn = false;
    int RenderQueue = 2000;
    engine::Color Color;

    // Whether the material's shader name contains "Standard".
    static bool IsStandard(const engine::Material& material);
    static StandardMaterialState Record(const engine::Material& material);
    // Source-alpha blending, depth writes on, alpha blending keywords on, transparent queue (3000).
    static void SwitchToTransparent(engine::Material& material);
    // Writes back everything recorded, colour included.
    void Restore(engine::Material& material) const;
};

}  // namespace Classes::Impl::Fade
