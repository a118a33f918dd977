#include "engine/render/ColorFilterEffects.h"

#include "engine/core/ComponentRegistry.h"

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

}  // namespace engine
