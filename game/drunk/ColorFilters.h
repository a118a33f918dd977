// The camera's two flash filters, under the names the camera controller knows them by: the colour negative
// of a stumble and the grey tint of a death. Each draws with "_Fade" as its strength and lets the picture
// through while disabled.
#pragma once

#include "engine/render/ColorFilterEffects.h"

namespace Classes::Impl::Drunk {

class ColorInvertEffect : public engine::InvertColorsEffect {
public:
    static void Describe(engine::FieldTable<ColorInvertEffect>& t) { t.Include<engine::InvertColorsEffect>(); }
};

class GrayscaleEffect : public engine::DesaturateEffect {
public:
    static void Describe(engine::FieldTable<GrayscaleEffect>& t) { t.Include<engine::DesaturateEffect>(); }
};

}  // namespace Classes::Impl::Drunk
