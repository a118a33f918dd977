// Livelier colours for the bright toy look, through "Hidden/ColorEnhance": brightness, contrast around mid
// grey, saturation, and vibrance that lifts dull colours more than vivid ones. A post-process effect.
#pragma once

#include "engine/render/PostProcessLayer.h"

namespace engine {

class ColorEnhanceEffect : public PostProcessEffect {
public:
    float Brightness = 1.03f;  // factor
    float Contrast = 1.08f;    // factor around mid grey
    float Saturation = 1.12f;  // 1 as the picture is
    float Vibrance = 0.2f;     // extra saturation for the least saturated colours
    float Intensity = 1;       // 0 to 1: blend of the enhanced picture over the plain one

    ColorEnhanceEffect() : PostProcessEffect("Hidden/ColorEnhance") {}
    static void Describe(FieldTable<ColorEnhanceEffect>& t);
    bool JoinColorGrade(ColorGrade& grade) const override;

protected:
    void SetProperties(Material& m) override;
    bool AtRest() const override { return Intensity == 0; }
};

}  // namespace engine
