// The full-screen shaders behind the engine's image effects: "Hidden/DoubleVision" (waves, a doubled picture
// and shifted colours), "Hidden/InvertColors", "Hidden/Grayscale", "Hidden/FishEye", "Hidden/CircleWipe",
// "Hidden/ColorEnhance" and "Hidden/FXAA". Each takes its strength from its parameters, and at strength 0
// draws the picture exactly as it came. The double vision, the fish-eye, the wipe and FXAA also come with
// the colour grade ("Hidden/ColorGrade") after them in the same pass, under their name and GradedSuffix.
// The shader registry adds them with the other built-in shaders.
#pragma once

#include <vector>

#include "engine/render/Shader.h"

namespace engine {

class ImageEffectShaders {
public:
    static constexpr const char* GradedSuffix = "+ColorGrade";
    static std::vector<ShaderDefinition> Definitions();
};

}  // namespace engine
