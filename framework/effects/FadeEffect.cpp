/*
 * StartFade paints the first colour and gives a tween a getter and a setter that work on the
 * overlay, or on detachedColor when there is none. When the tween completes, EndFade hides the
 * overlay, clears isFading and raises FadeComplete with the info kept in lastFadeInfo. isFading is
 * the gate: while it is set, a further StartFade changes nothing.
 */
#include "framework/effects/FadeEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Log.h"

namespace Classes::Core::Effects {

void FadeEffect::FadeInfo::Describe(engine::FieldTable<FadeInfo>& t) {
    t.Field("FromColor", &FadeInfo::FromColor);
    t.Field("ToColor", &FadeInfo::ToColor);
    t.Field("Time", &FadeInfo::Time);
    t.Field("EaseType", &FadeInfo::EaseType);
    t.Field("Payload", &FadeInfo::Payload);
}

void FadeEffect::Describe(engine::FieldTable<FadeEffect>& t) {
    t.Field("Overlay", &FadeEffect::Overlay);
}

void FadeEffect::StartFade(const FadeInfo& fadeInfo) {
    if (isFading) return;
    lastFadeInfo = fadeInfo;
    if (Overlay) {
        Overlay->setEnabled(true);
    } else if (!reportedNoOverlay) {
        // The fade still takes its time and raises its events, so blinks and their listeners go on.
        engine::Log::Error("FadeEffect on \"" + gameObject()->name() +
                           "\": no Overlay graphic set; fades run without showing anything");
        reportedNoOverlay = true;
    }
    // The tween gets no start value, just a getter, so FromColor must be in place before it is
    // created.
    SetOverlayColor(fadeInfo.FromColor);
    engine::Ref<FadeEffect> self(this);
    fadeTween = engine::Tween::To(
                    [self] { return self->Overlay ? self->Overlay->color : self->detachedColor; },
                    [self](engine::Color c) { self->SetOverlayColor(c); }, fadeInfo.ToColor, fadeInfo.Time)
                    .SetEase(fadeInfo.EaseType)
                    .SetTarget(this)
                    .OnComplete([self] { self->EndFade(); });
    // Set before FadeStarted is raised, so a listener that calls StartFade there is refused.
    isFading = true;
    OnFadeStarted(FadeEventArgs(fadeInfo));
}

// The event comes last because a listener may start the next fade from inside it, as BlinkEffect
// does. Raised earlier, that fade would be dropped by isFading, or would have its overlay hidden
// and its colour cleared.
void FadeEffect::EndFade() {
    if (Overlay) Overlay->setEnabled(false);
    SetOverlayColor(engine::Color(0, 0, 0, 0));
    isFading = false;
    OnFadeComplete(FadeEventArgs(lastFadeInfo));
}

void FadeEffect::SetOverlayColor(engine::Color c) {
    if (Overlay)
        Overlay->color = c;
    else
        detachedColor = c;
}

void FadeEffect::OnFadeStarted(const FadeEventArgs& e) {
    FadeStarted.Raise(*this, e);
}

void FadeEffect::OnFadeComplete(const FadeEventArgs& e) {
    FadeComplete.Raise(*this, e);
}

}  // namespace Classes::Core::Effects

TIPSY_COMPONENT(Classes::Core::Effects::FadeEffect);
