// Tweens the colour of a full-screen overlay graphic from one colour to another, then hides the overlay and
// makes it transparent black, so a fade never leaves the screen covered. A fade asked for while another runs
// is dropped. Listeners hear when a fade starts and when it has ended.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/effects/GameEffect.h"
#include "framework/flow/Event.h"
#include "framework/flow/GenericEventArgs.h"

namespace Classes::Core::Effects {

class FadeEffect : public GameEffect {
public:
    class FadeInfo {
    public:
        engine::Color FromColor;  // overlay colour at the start
        engine::Color ToColor;    // overlay colour at the end
        float Time = 0;           // seconds
        engine::Ease EaseType = engine::Ease::Unset;
        std::string Payload;  // carried to listeners, not read by the effects

        FadeInfo() = default;
        FadeInfo(engine::Color from, engine::Color to, float time, engine::Ease ease,
                 std::string payload = "")
            : FromColor(from), ToColor(to), Time(time), EaseType(ease), Payload(std::move(payload)) {}
        static void Describe(engine::FieldTable<FadeInfo>& t);
    };
    using FadeEventArgs = GenericEventArgs<FadeInfo>;

    Event<const FadeEffect&, const FadeEventArgs&> FadeStarted;
    Event<const FadeEffect&, const FadeEventArgs&> FadeComplete;
    engine::Ref<engine::Graphic> Overlay;  // the full-screen graphic whose colour is tweened

    static void Describe(engine::FieldTable<FadeEffect>& t);

    bool IsFading() const { return isFading; }
    const FadeInfo& LastFadeInfo() const { return lastFadeInfo; }

    // Shows the overlay in FromColor at once and tweens it to ToColor; FadeStarted is raised before the call
    // returns. Ignored while a fade runs.
    void StartFade(const FadeInfo& fadeInfo);

protected:
    virtual void OnFadeStarted(const FadeEventArgs& e);
    virtual void OnFadeComplete(const FadeEventArgs& e);

private:
    void EndFade();
    void SetOverlayColor(engine::Color c);

    bool isFading = false;
    bool reportedNoOverlay = false;  // the missing overlay is told once
    FadeInfo lastFadeInfo;
    engine::Color detachedColor;  // stands in for the overlay's colour when there is none
    engine::Tween fadeTween;
};

}  // namespace Classes::Core::Effects
