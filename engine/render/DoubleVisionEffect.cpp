/*
 * Registers the double-vision component and links its settings to the shader. Describe publishes
 * the fields by name, and SetProperties copies their current values to the material. The two lists
 * run in parallel, so a new setting needs a line in both to be described and to reach the shader.
 */
#include "engine/render/DoubleVisionEffect.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

TIPSY_COMPONENT(engine::DoubleVisionEffect);

void DoubleVisionEffect::Describe(FieldTable<DoubleVisionEffect>& t) {
    t.Include<ShaderImageEffect>();
    t.Field("Value", &DoubleVisionEffect::Value);
    t.Field("Speed", &DoubleVisionEffect::Speed);
    t.Field("Distortion", &DoubleVisionEffect::Distortion);
    t.Field("DistortionWave", &DoubleVisionEffect::DistortionWave);
    t.Field("Wavy", &DoubleVisionEffect::Wavy);
    t.Field("Fade", &DoubleVisionEffect::Fade);
    t.Field("Colored", &DoubleVisionEffect::Colored);
    t.Field("ColoredChange", &DoubleVisionEffect::ColoredChange);
    t.Field("ChangeRed", &DoubleVisionEffect::ChangeRed);
    t.Field("ChangeGreen", &DoubleVisionEffect::ChangeGreen);
    t.Field("ChangeBlue", &DoubleVisionEffect::ChangeBlue);
}

// Values go over as they stand: the ranges noted beside the fields are not enforced here.
void DoubleVisionEffect::SetProperties(Material& m) {
    m.SetFloat("_Value", Value);
    m.SetFloat("_Speed", Speed);
    m.SetFloat("_Distortion", Distortion);
    m.SetFloat("_DistortionWave", DistortionWave);
    m.SetFloat("_Wavy", Wavy);
    m.SetFloat("_Fade", Fade);
    m.SetFloat("_Colored", Colored);
    m.SetFloat("_ColoredChange", ColoredChange);
    m.SetFloat("_ChangeRed", ChangeRed);
    m.SetFloat("_ChangeGreen", ChangeGreen);
    m.SetFloat("_ChangeBlue", ChangeBlue);
}

}  // namespace engine
