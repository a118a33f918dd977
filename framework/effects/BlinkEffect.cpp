/*
 * Chains two fades on the scene's shared FadeEffect by listening to its FadeComplete event. Play
 * keeps copies of both fades and starts the first; inHandler then starts the second and hands the
 * subscription to outHandler, which ends the blink and raises the closing events. The chain relies
 * on FadeEffect clearing its fading flag before it raises FadeComplete, because the second fade is
 * requested from inside that event. Progress is kept in isBlinking and in subscribedTo, the effect
 * being listened to.
 */
#include "framework/effects/BlinkEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/effects/GameEffectsBase.h"

namespace Classes::Core::Effects {

// Both default pairs keep one RGB throughout and meet at alpha 1, so the picture does not jump
// where the fade-out takes over. The white pair lasts 0.125 + 0.125 = 0.25 s, the black pair 0.2 +
// 0.2 = 0.4 s.
const BlinkEffect::FadeInfo BlinkEffect::DefaultInWhite(engine::Color(1, 1, 1, 0), engine::Color(1, 1, 1, 1),
                                                        0.125f, engine::Ease::Linear);
const BlinkEffect::FadeInfo BlinkEffect::DefaultOutWhite(engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 0),
                                                         0.125f, engine::Ease::Linear);
const BlinkEffect::FadeInfo BlinkEffect::DefaultInBlack(engine::Color(0, 0, 0, 0), engine::Color(0, 0, 0, 1),
                                                        0.2f, engine::Ease::Linear);
const BlinkEffect::FadeInfo BlinkEffect::DefaultOutBlack(engine::Color(0, 0, 0, 1), engine::Color(0, 0, 0, 0),
                                                         0.2f, engine::Ease::Linear);

void BlinkEffect::BlinkInfo::Describe(engine::FieldTable<BlinkInfo>& t) {
    t.Field("FadeIn", &BlinkInfo::FadeIn);
    t.Field("FadeOut", &BlinkInfo::FadeOut);
}

void BlinkEffect::Describe(engine::FieldTable<BlinkEffect>& t) {
    t.Action("PlayDefaultWhiteBlink", &BlinkEffect::PlayDefaultWhiteBlink);
    t.Action("PlayDefaultBlackBlink", &BlinkEffect::PlayDefaultBlackBlink);
}

void BlinkEffect::Play(const BlinkInfo& blinkInfo) {
    Play(blinkInfo.FadeIn, blinkInfo.FadeOut);
}

void BlinkEffect::Play(const FadeInfo& fadeIn, const FadeInfo& fadeOut) {
    // Copies are needed because currentOut is read later, when the fade-in has ended and the
    // caller's objects may be gone. A second Play during the fade-in also replaces the fade-out
    // still to come.
    currentIn = fadeIn;
    currentOut = fadeOut;
    StartBlink();
}

void BlinkEffect::PlayDefaultWhiteBlink() {
    Play(DefaultInWhite, DefaultOutWhite);
}

void BlinkEffect::PlayDefaultBlackBlink() {
    Play(DefaultInBlack, DefaultOutBlack);
}

// The handlers hold the blink weakly: a blink destroyed while a fade runs is simply not called back.
void BlinkEffect::MakeHandlers() {
    // Built once and kept, so the handler given to Remove is the one given to Add before.
    if (inHandler) return;
    engine::Ref<BlinkEffect> self(this);
    inHandler = FadeHandler([self](const FadeEffect&, const FadeEffect::FadeEventArgs&) {
        if (self) self->FadeInEnded();
    });
    outHandler = FadeHandler([self](const FadeEffect&, const FadeEffect::FadeEventArgs&) {
        if (self) self->FadeOutEnded();
    });
}

void BlinkEffect::StartBlink() {
    MakeHandlers();
    // Set before StartFade, which raises FadeStarted before it returns, so listeners there already
    // see the blink running.
    isBlinking = true;
    FadeEffect* fade = GameEffectsBase::GetEffectInstanceInInstance<FadeEffect>();
    if (!fade) {
        engine::Log::Error("BlinkEffect on \"" + gameObject()->name() +
                           "\": no FadeEffect among the scene's effects; the blink cannot play");
        isBlinking = false;
        return;
    }
    // A fade already running drops this fade-in, and its end then counts as the fade-in's end.
    fade->StartFade(currentIn);
    fade->FadeComplete.Remove(inHandler);  // a second Play during the fade-in listens once, not twice
    fade->FadeComplete.Add(inHandler);
    subscribedTo = fade;
}

void BlinkEffect::FadeInEnded() {
    if (FadeEffect* fade = GameEffectsBase::GetEffectInstanceInInstance<FadeEffect>())
        fade->StartFade(currentOut);
    // Works on the effect that was subscribed to, which may differ from the one looked up above if
    // the scene's list was replaced meanwhile.
    if (subscribedTo) {
        subscribedTo->FadeComplete.Remove(inHandler);
        subscribedTo->FadeComplete.Add(outHandler);
    }
    OnInComplete(EventArgs::Empty);
}

void BlinkEffect::FadeOutEnded() {
    if (subscribedTo) subscribedTo->FadeComplete.Remove(outHandler);
    OnOutComplete(EventArgs::Empty);
    OnBlinkComplete(GenericEventArgs<BlinkEffect*>(this));
    // After the events, so that listeners still see the blink running.
    isBlinking = false;
}

void BlinkEffect::OnBlinkComplete(const GenericEventArgs<BlinkEffect*>& e) {
    BlinkComplete.Raise(*this, e);
}

void BlinkEffect::OnInComplete(const EventArgs& e) {
    InComplete.Raise(*this, e);
}

void BlinkEffect::OnOutComplete(const EventArgs& e) {
    OutComplete.Raise(*this, e);
}

}  // namespace Classes::Core::Effects

TIPSY_COMPONENT(Classes::Core::Effects::BlinkEffect);
