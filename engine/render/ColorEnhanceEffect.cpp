/*
 * Hands the colour settings on in one of two ways: JoinColorGrade writes them into a ColorGrade,
 * while SetProperties sets them on a material for the effect's own shader.
 */
#include "engine/render/ColorEnhanceEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/ColorGrade.h"

namespace engine {

TIPSY_COMPONENT(engine::ColorEnhanceEffect);

void ColorEnhanceEffect::Describe(FieldTable<ColorEnhanceEffect>& t) {
    t.Include<PostProcessEffect>();
    t.Field("Brightness", &ColorEnhanceEffect::Brightness);
    t.Field("Contrast", &ColorEnhanceEffect::Contrast);
    t.Field("Saturation", &ColorEnhanceEffect::Saturation);
    t.Field("Vibrance", &ColorEnhanceEffect::Vibrance);
    t.Field("Intensity", &ColorEnhanceEffect::Intensity);
}

bool ColorEnhanceEffect::JoinColorGrade(ColorGrade& grade) const {
    // Take comes last so that the Enhance stage is requested only by an effect without its own
    // material and with the stock shader name. If any test fails, no value is written to the grade
    // here.
    if (EffectMaterial || ShaderName != "Hidden/ColorEnhance" || !grade.Take(ColorGrade::Stage::Enhance))
        return false;
    grade.Brightness = Brightness;
    grade.Contrast = Contrast;
    grade.Saturation = Saturation;
    grade.Vibrance = Vibrance;
    grade.Intensity = Intensity;
    return true;
}

void ColorEnhanceEffect::SetProperties(Material& m) {
    m.SetFloat("_Brightness", Brightness);
    m.SetFloat("_Contrast", Contrast);
    m.SetFloat("_Saturation", Saturation);
    m.SetFloat("_Vibrance", Vibrance);
    m.SetFloat("_Intensity", Intensity);
}

}  // namespace engine
