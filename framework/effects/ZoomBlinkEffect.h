// Pulses the main camera's field of view: out by an offset and back, each phase the same time and ease.
// Starting a blink ends the one before first, putting back the field of view that one started from.
#pragma once

#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "framework/effects/GameEffect.h"

namespace Classes::Core::Effects {

class ZoomBlinkEffect : public GameEffect {
public:
    class ZoomBlinkInfo {
    public:
        float ZoomOffset = 0;     // degrees added to the field of view in the first phase
        float ZoomPhaseTime = 0;  // seconds of each phase
        engine::Ease ZoomEase = engine::Ease::Linear;
        float EndValue = -1;  // degrees to return to; negative: the field of view at the start
        float OutSpeed = -1;  // not read by the effect

        ZoomBlinkInfo() = default;
        ZoomBlinkInfo(float zoomOffset, float zoomPhaseTime, engine::Ease zoomEase = engine::Ease::Linear)
            : ZoomOffset(zoomOffset), ZoomPhaseTime(zoomPhaseTime), ZoomEase(zoomEase) {}
        ZoomBlinkInfo(float zoomOffset, float zoomPhaseTime, float endValue, float outSpeed,
                      engine::Ease zoomEase = engine::Ease::Linear)
            : ZoomOffset(zoomOffset),
              ZoomPhaseTime(zoomPhaseTime),
              ZoomEase(zoomEase),
              EndValue(endValue),
              OutSpeed(outSpeed) {}
        static void Describe(engine::FieldTable<ZoomBlinkInfo>& t);
    };

    static const ZoomBlinkInfo Short;          // +0.03 degrees, 0.055 s a phase
    static const ZoomBlinkInfo ShortOpposite;  // -0.2 degrees, 0.1 s a phase

    float currentInitialZoom = 0;  // the field of view when the current blink started

    static void Describe(engine::FieldTable<ZoomBlinkEffect>& t);

    const ZoomBlinkInfo& CurrentBlinkInfo() const { return currentBlinkInfo; }
    const engine::Sequence& CurrentBlinkTween() const { return currentBlinkTween; }

    void StartBlink(const ZoomBlinkInfo& info);
    // After `delay` seconds of game time; the wait cannot be cancelled.
    void StartBlink(const ZoomBlinkInfo& info, float delay);
    // Ends the running blink without finishing it and puts back the field of view it started from.
    void KillCurrentBlinkTween();
    bool IsZooming() const { return currentBlinkTween.IsActive(); }

private:
    engine::Routine BlinkAfter(ZoomBlinkInfo info, float delay);

    ZoomBlinkInfo currentBlinkInfo;
    engine::Sequence currentBlinkTween;
};

}  // namespace Classes::Core::Effects
