/*
 * Gathers neighbouring colour effects into one pass: each claims its stage through Take, then
 * SetOn hands the result to the material.
 */
#include "engine/render/ColorGrade.h"

namespace engine {

bool ColorGrade::Take(Stage stage) {
    // Stages must strictly rise: with Gray held, Invert or a second Gray is refused and nothing
    // changes.
    if (stage <= Last) return false;
    Last = stage;
    ++Effects;
    return true;
}

void ColorGrade::SetOn(Material& m) const {
    m.SetFloat("_Invert", Invert);
    m.SetFloat("_Gray", Gray);
    m.SetFloat("_Brightness", Brightness);
    m.SetFloat("_Contrast", Contrast);
    m.SetFloat("_Saturation", Saturation);
    m.SetFloat("_Vibrance", Vibrance);
    m.SetFloat("_Intensity", Intensity);
}

}  // namespace engine
