// A fish-eye lens over the picture through "Hidden/FishEye": the middle swells towards the viewer by
// Distortion while the corners stay put; 0 leaves the picture as it is, below 0 pinches it.
#pragma once

#include "engine/render/ShaderImageEffect.h"

namespace engine {

class FishEyeLensEffect : public ShaderImageEffect {
public:
    float Distortion = 0;  // about -1 to 1; "_Distortion"

    FishEyeLensEffect() : ShaderImageEffect("Hidden/FishEye") {}
    static void Describe(FieldTable<FishEyeLensEffect>& t);

protected:
    void SetProperties(Material& m) override;
    bool AtRest() const override { return Distortion == 0; }
};

}  // namespace engine
