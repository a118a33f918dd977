// Whole-picture colour filters with one strength, "_Fade" (0 leaves the picture as it is, 1 is the full
// filter): the colour negative ("Hidden/InvertColors") and grey tones by luminance ("Hidden/Grayscale").
// Flashes and tints switch them on and tween Fade.
#pragma once

#include "engine/render/ShaderImageEffect.h"

namespace engine {

class ColorFilterEffect : public ShaderImageEffect {
public:
    float Fade = 1;  // 0 to 1

    using ShaderImageEffect::ShaderImageEffect;
    static void Describe(FieldTable<ColorFilterEffect>& t);

protected:
    void SetProperties(Material& m) override;
    bool AtRest() const override { return Fade == 0; }
};

class InvertColorsEffect : public ColorFilterEffect {
public:
    InvertColorsEffect() : ColorFilterEffect("Hidden/InvertColors") {}
    static void Describe(FieldTable<InvertColorsEffect>& t) { t.Include<ColorFilterEffect>(); }
    bool JoinColorGrade(ColorGrade& grade) const override;
};

class DesaturateEffect : public ColorFilterEffect {
public:
    DesaturateEffect() : ColorFilterEffect("Hidden/Grayscale") {}
    static void Describe(FieldTable<DesaturateEffect>& t) { t.Include<ColorFilterEffect>(); }
    bool JoinColorGrade(ColorGrade& grade) const override;
};

}  // namespace engine
