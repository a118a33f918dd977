// Whole-picture colour changes drawn together in one full-screen pass: neighbouring image effects that only
// map each pixel's colour (the colour negative, the grey tint, the colour enhancement) each add their part,
// in that order, and the renderer draws them through "Hidden/ColorGrade" instead of one pass each. The
// result matches the separate passes up to the rounding of the pictures in between.
#pragma once

#include "engine/render/Material.h"

namespace engine {

struct ColorGrade {
    enum class Stage { None, Invert, Gray, Enhance };

    float Invert = 0;  // 0 to 1: towards the colour negative
    float Gray = 0;    // 0 to 1: towards grey by luminance
    float Brightness = 1, Contrast = 1, Saturation = 1, Vibrance = 0;
    float Intensity = 0;       // 0 to 1: blend of the enhanced colours over the others
    Stage Last = Stage::None;  // the last stage filled; a stage joins only after it
    int Effects = 0;           // how many effects joined

    // Whether a stage can join now (it comes after every stage already held); marks it held.
    bool Take(Stage stage);
    void SetOn(Material& m) const;
};

}  // namespace engine
