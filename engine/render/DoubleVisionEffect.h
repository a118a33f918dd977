// Seeing double: bands of the picture slide sideways, the view breathes in and out, a second copy of the
// picture drifts around the first and the colours shift, through "Hidden/DoubleVision". Fade is the overall
// strength: at 0 the picture is left exactly as it is.
#pragma once

#include "engine/render/ShaderImageEffect.h"

namespace engine {

class DoubleVisionEffect : public ShaderImageEffect {
public:
    float Value = 6;           // 0 to 20: how far the second picture strays
    float Speed = 1;           // 0 to 10: how fast everything moves
    float Distortion = 0;      // 0 to 1: breathing around the centre
    float DistortionWave = 0;  // 0 to 1: sideways bands
    float Wavy = 1;            // 0 to 1: how much the stray picture bends along the height
    float Fade = 1;            // 0 to 1: overall strength
    float Colored = 1;         // -2 to 2: saturation, 1 as the picture is, 0 grey, below 0 the opposite hues
    float ColoredChange = 0;   // -1 to 2: how far the colours drift towards the channel shifts
    float ChangeRed = 0, ChangeGreen = 0, ChangeBlue = 0;  // -1 to 1: the shift of each channel

    DoubleVisionEffect() : ShaderImageEffect("Hidden/DoubleVision") {}
    static void Describe(FieldTable<DoubleVisionEffect>& t);

protected:
    void SetProperties(Material& m) override;
    bool AtRest() const override { return Fade == 0; }
};

}  // namespace engine
