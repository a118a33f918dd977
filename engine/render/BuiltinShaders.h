// The engine's own shaders: "Standard" (lit, flat-shaded, fades through its blend properties), "Unlit",
// its fade-capable variant "Unlit/Fade", "Sprite", "Water" (vertex waves; "_Color", "_DeepColor" times
// "_DeepTint" in the troughs, foam on the crests), "Foam" (a floor's foam line on a "Frame" ring, riding the
// same waves), and the image-effect shaders "Hidden/Blit", "Hidden/WaveDistortion" and those of ImageEffectShaders. The shader
// registry adds them first.
#pragma once

#include <vector>

#include "engine/render/Shader.h"

namespace engine {

class BuiltinShaders {
public:
    static std::vector<ShaderDefinition> Definitions();
};

}  // namespace engine
