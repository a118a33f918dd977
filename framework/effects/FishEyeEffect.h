// Drives the fish-eye pass up and down: the distortion rises to its peak, holds, and falls back to 0, each
// part with its own time and ease.
#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "framework/effects/FishEyeEffectRenderer.h"
#include "framework/effects/GameEffect.h"

namespace Classes::Core::Effects {

class FishEyeEffect : public GameEffect {
public:
    class FishEyeInfo {
    public:
        float DisplacementAmount = 0;  // peak distortion
        float InTime = 0;              // seconds of the rise
        float OutTime = 0;             // seconds of the fall
        engine::Ease InEase = engine::Ease::Linear;
        engine::Ease OutEase = engine::Ease::Linear;
        float StopTime = 0;  // seconds held at the peak

        FishEyeInfo() = default;
        FishEyeInfo(float displacementAmount, float inTime, float outTime, float stopTime)
            : DisplacementAmount(displacementAmount), InTime(inTime), OutTime(outTime), StopTime(stopTime) {}
        static void Describe(engine::FieldTable<FishEyeInfo>& t);
    };

    engine::Ref<FishEyeEffectRenderer> Renderer;

    static void Describe(engine::FieldTable<FishEyeEffect>& t);

    void StartEffect(const FishEyeInfo& info);
    // Back to no distortion at once; the renderer stays enabled.
    void StopCurrentEffect();
    bool IsSupported() const { return true; }
    bool IsActive() const { return currentEffectTween.IsActive(); }

private:
    engine::Sequence currentEffectTween;
};

}  // namespace Classes::Core::Effects
