#include "engine/render/ColorFilterEffects.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/ColorGrade.h"

namespace engine {

TIPSY_COMPONENT(engine::ColorFilterEffect);
TIPSY_COMPONENT(engine::InvertColorsEffect);
TIPSY_COMPONENT(engine::DesaturateEffect);

void ColorFilterEffect::Describe(FieldTable<ColorFilterEffect>& t) {
    t.Include<ShaderImageEffect>();
    t.Field("Fade", &ColorFilterEffect::Fade);
}

void ColorFilterEffect::SetProperties(Material& m) {
    m.SetFloat("_Fade", Fade);
}

// Only an effect drawing its own shader joins: a material from content or another shader name may draw
// something else (or nothing, and then the effect's own pass says so).
bool InvertColorsEffect::JoinColorGrade(ColorGrade& grade) const {
    if (EffectMaterial || ShaderName != "Hidden/InvertColors" || !grade.Take(ColorGrade::Stage::Invert))
        return false;
    grade.Invert = Fade;
    return true;
}

bool DesaturateEffect::JoinColorGrade(ColorGrade& grade) const {
    if (EffectMaterial || ShaderName != "Hidden/Grayscale" || !grade.Take(ColorGrade::Stage::Gray))
        return false;
    grade.Gray = Fade;
    return true;
}

}  // namespace engine
