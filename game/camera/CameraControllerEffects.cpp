// The effects half of the camera controller: the stumble's flash and shake, the death and completion
// blinks, the transitions that cover and reveal the view, and the post-processing switches.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/CircleWipeEffect.h"
#include "engine/render/ColorEnhanceEffect.h"
#include "engine/render/FxaaEffect.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/effects/ComfortSettings.h"
#include "framework/flow/GameScheduler.h"
#include "game/camera/CameraController.h"
#include "game/drunk/ColorFilters.h"

namespace Classes::Impl::Cameras {

using Core::GameScheduler;
using engine::Tween;

namespace {

// An empty std::function throws when called, so this check lets callers pass nullptr, as
// StartDeathFX does for the stumble.
void Run(const CameraController::Callback& callback) {
    if (callback) callback();
}

// A tween of a float field of a component, which stops when the component is destroyed.
template <class C>
Tween TweenField(C* owner, float C::*field, float to, float time) {
    // The tween can outlive the component, so its lambdas hold a Ref: once the component is gone,
    // reads give 0 and writes do nothing. The tween starts from the field's present value, so a
    // caller that needs a fixed start sets the field first.
    engine::Ref<C> ref(owner);
    return Tween::To([ref, field] { return ref ? (*ref).*field : 0.0f; },
                     [ref, field](float v) {
                         if (ref) (*ref).*field = v;
                     },
                     to, time)
        .SetTarget(owner);
}

}  // namespace

// Logs one error per flag, so an effect asked for again and again does not flood the log. Both
// directions of the wipe share a flag. Running the waiting callback is left to the caller.
void CameraController::ReportMissing(const char* what, bool& reported) {
    if (reported) return;
    reported = true;
    engine::Log::Error("CameraController on \"" + gameObject()->name() + "\": no " + what +
                       "; the effect is skipped and what waits on it goes on at once");
}

float CameraController::DeathColorInvertInEndTime() const {
    return DeathColorInvertEffectSettings.Delay + DeathColorInvertEffectSettings.In.Time;
}

// ---- stumble and death ----

void CameraController::StartStumble(Callback inCompleted) {
    // Both delays count from this call and neither part waits for the other; the shake comes even
    // with the flash disabled. The controller may be destroyed before the work is due, hence the
    // Ref.
    engine::Ref<CameraController> self(this);
    if (DeathColorInvertEffectSettings.IsEnabled) {
        GameScheduler::Schedule(DeathColorInvertEffectSettings.Delay, [self, inCompleted] {
            if (self) self->StartColorInvertFlash(inCompleted);
        });
    }
    GameScheduler::Schedule(DeathShakeDelay, [self] {
        if (self) self->RestartShake();
    });
}

void CameraController::StartColorInvertFlash(Callback inCompleted) {
    Drunk::ColorInvertEffect* effect = DeathColorInvertEffect.get();
    if (!effect) {
        ReportMissing("colour-invert effect for the stumble's flash", reportedInvert);
        return Run(inCompleted);
    }
    const DeathColorInvertFXSettings& s = DeathColorInvertEffectSettings;
    // A fade still running is stopped first, so that two tweens do not write Fade at once.
    invertTween.Kill();
    effect->setEnabled(true);
    effect->Fade = 0;
    // Fade belongs to the base class, so the type is named outright; deduction would find two
    // different types for C.
    invertTween = TweenField<engine::ColorFilterEffect>(effect, &engine::ColorFilterEffect::Fade, s.InvertValue,
                                                        s.In.Time)
                      .SetEase(s.In.Ease)
                      .OnComplete([inCompleted] { Run(inCompleted); });
    engine::Ref<Drunk::ColorInvertEffect> ref(effect);
    engine::Ref<CameraController> self(this);
    // Counted from the start of the flash: with In.Time 0.2 and IdleDuration 0.3 the way back
    // begins at 0.5 seconds. The settings are reached again through self, because the reference s
    // must not be used once the controller is gone.
    GameScheduler::Schedule(s.In.Time + s.IdleDuration, [self, ref] {
        if (!self || !ref) return;
        const DeathColorInvertFXSettings& settings = self->DeathColorInvertEffectSettings;
        self->invertTween = TweenField<engine::ColorFilterEffect>(ref.get(), &engine::ColorFilterEffect::Fade,
                                                                  0, settings.Out.Time)
                                .SetEase(settings.Out.Ease)
                                .OnComplete([ref] {
                                    if (ref) ref->setEnabled(false);
                                });
    });
}

// The shake is the tween animation on this object, its strength scaled by the player's comfort setting: at
// 0 the camera stays steady.
void CameraController::RestartShake() {
    auto* shake = GetComponent<engine::TweenAnimation>();
    if (!shake) return;
    const float scale = Core::Effects::ComfortSettings::Scale();
    if (scale <= 0) return;
    if (shake != scaledShake.get()) {  // first met: its strength is the one content gave it
        scaledShake = shake;
        shakeStrength = shake->EndValue;
        shakeScale = 1;
    }
    // The strength is worked out from the stored one, not from EndValue, so changes of the setting
    // do not pile up: 2 at scale 0.5 gives 1, and back at scale 1 gives 2 again.
    if (scale != shakeScale) {
        shake->EndValue = shakeStrength * scale;
        shake->Invalidate();
        shakeScale = scale;
    }
    shake->Restart();
}

// The stumble and the grey blink run side by side, so DeathGrayscaleBlinkDelay counts from this
// call, not from the end of the flash. uiShowCallback runs at the blink's peak, or right after the
// delay if the controller is gone or there is no blinker, so the interface is not left waiting.
void CameraController::StartDeathFX(Callback uiShowCallback) {
    StartStumble(nullptr);
    engine::Ref<CameraController> self(this);
    GameScheduler::Schedule(DeathGrayscaleBlinkDelay, [self, uiShowCallback] {
        if (!self) return Run(uiShowCallback);
        self->Blink(self->DeathGrayscaleBlinkInfo, [self, uiShowCallback] {
            // The grey comes on while the overlay is at its strongest, which hides the change
            // best.
            if (self && self->DeathGrayscaleEnabled && self->DeathGrayscaleEffect) {
                self->DeathGrayscaleEffect->setEnabled(true);
                self->DeathGrayscaleEffect->Fade = self->DeathGrayscaleFade;
            }
            Run(uiShowCallback);
        });
    });
}

void CameraController::ResetDeathFX() {
    if (DeathGrayscaleEnabled && DeathGrayscaleEffect) DeathGrayscaleEffect->setEnabled(false);
}

// The callback runs at the blink's peak, not at its end; if the controller is gone when the delay
// is over, it runs without a blink.
void CameraController::PlayCompletedFX(Callback blinkInCompleted) {
    engine::Ref<CameraController> self(this);
    GameScheduler::Schedule(CompletedDelay, [self, blinkInCompleted] {
        if (!self) return Run(blinkInCompleted);
        self->Blink(self->CompletedBlink, blinkInCompleted);
    });
}

void CameraController::Blink(const BlinkInfo& info, Callback inCompleted) {
    CameraHost* host = CameraHost::Find();
    // The hook is looked up at each blink, as it may be filled in after this controller wakes.
    // inCompleted is moved only on this way out, so the fallback below still has it to run.
    if (host && host->StartBlink) return host->StartBlink(info, std::move(inCompleted), nullptr);
    ReportMissing("screen blinker for its blinks", reportedBlinker);
    Run(inCompleted);
}

void CameraController::Fade(bool in, float time, engine::Ease ease, Callback onCompleted) {
    CameraHost* host = CameraHost::Find();
    // Null without a host, and possibly an empty function with one, so both are tested before the
    // call.
    const auto* hook = host ? (in ? &host->FadeIn : &host->FadeOut) : nullptr;
    if (hook && *hook) return (*hook)(time, ease, engine::Color::black(), std::move(onCompleted));
    ReportMissing("screen blinker for its fades", reportedFader);
    Run(onCompleted);
}

// ---- screen transitions ----

Tween CameraController::TweenScreenTransitionCutoff(float /*from*/, float to, float t, engine::Ease ease) {
    // A reveal started during a cover must have the cutoff to itself, so the earlier tween is
    // stopped whichever way it was going.
    cutoffTween.Kill();
    if (!screenTransition) return {};
    cutoffTween =
        TweenField<engine::CircleWipeEffect>(screenTransition.get(), &engine::CircleWipeEffect::Cutoff, to, t)
            .SetEase(ease);
    return cutoffTween;
}

void CameraController::StartScreenTranslationIn(Callback onCompleted) {
    // Stays true once the view is covered; the end of StartScreenTranslationOut clears it, so the
    // time between the two counts as in transition.
    isInScreenTransition = true;
    // The fade takes half the set time: 0.5 gives 0.25 seconds.
    if (UseFadeScreenTranslation) return Fade(true, ScreenTransitionInTime * 0.5f, ScreenTransitionInEase, onCompleted);
    if (!screenTransition) {
        ReportMissing("screen-transition wipe on its object", reportedWipe);
        return Run(onCompleted);
    }
    screenTransition->setEnabled(true);
    // Set before the tween is made, because that starts from wherever the cutoff stands.
    screenTransition->Cutoff = ScreenTransitionMin;
    TweenScreenTransitionCutoff(ScreenTransitionMin, ScreenTransitionMax, ScreenTransitionInTime,
                                ScreenTransitionInEase)
        .OnComplete([onCompleted] { Run(onCompleted); });
}

void CameraController::StartScreenTranslationOut(Callback onCompleted, bool withZoom) {
    isInScreenTransition = true;
    engine::Ref<CameraController> self(this);
    auto revealed = [self, onCompleted] {
        // Cleared before the callback, which may itself start the next transition and set the flag
        // again.
        if (self) self->isInScreenTransition = false;
        Run(onCompleted);
    };
    if (UseFadeScreenTranslation) {
        Fade(false, ScreenTransitionOutTime, ScreenTransitionOutEase, revealed);
        if (withZoom) StartZoom();
        return;
    }
    if (!screenTransition) {
        ReportMissing("screen-transition wipe on its object", reportedWipe);
        if (withZoom) StartZoom();
        return revealed();
    }
    screenTransition->setEnabled(true);
    // With the default range and time the cutoff then runs from 1 to -0.3 in 0.5 seconds; at
    // linear ease it passes 0, the open end, after about 0.38 seconds.
    screenTransition->Cutoff = ScreenTransitionMax;
    // Past the open end, so the ragged edge has left the view when the wipe is switched off.
    TweenScreenTransitionCutoff(ScreenTransitionMax, ScreenTransitionMin - 0.3f, ScreenTransitionOutTime,
                                ScreenTransitionOutEase)
        .OnStart([self, withZoom] {
            if (self && withZoom) self->StartZoom();
        })
        .OnComplete([self, revealed] {
            // Comes before the callback: a new cover started there turns the wipe on, and that
            // must not be undone.
            if (self && self->screenTransition) self->screenTransition->setEnabled(false);
            revealed();
        });
}

// Sets the offset to its full value at once, then eases it to 0, so the view settles back to its
// normal field of view. An earlier zoom is stopped so that it does not write the offset too.
void CameraController::StartZoom() {
    currentScreenTransitionZoomOffset = ScreenTransitionZoomOffset;
    zoomTween.Kill();
    zoomTween = TweenField<CameraController>(this, &CameraController::currentScreenTransitionZoomOffset, 0,
                                             ScreenTransitionZoomTime)
                    .SetEase(ScreenTransitionZoomEase);
}

// ---- post-processing ----

namespace {

// Asks the object at each call instead of keeping a pointer, so a component added or removed later
// is noticed.
template <class C>
bool IsOn(const engine::GameObject* go) {
    const C* c = go->GetComponent<C>();
    return c && c->enabled();
}

template <class C>
void SetOn(engine::GameObject* go, bool value) {
    if (C* c = go->GetComponent<C>()) c->setEnabled(value);
}

}  // namespace

bool CameraController::ColorEnhancementEnabled() const {
    return IsOn<engine::ColorEnhanceEffect>(gameObject());
}
void CameraController::SetColorEnhancementEnabled(bool value) {
    SetOn<engine::ColorEnhanceEffect>(gameObject(), value);
}
bool CameraController::AntiAliasingEnabled() const {
    return IsOn<engine::FxaaEffect>(gameObject());
}
void CameraController::SetAntiAliasingEnabled(bool value) {
    SetOn<engine::FxaaEffect>(gameObject(), value);
}
bool CameraController::PostEffectsLayerEnabled() const {
    return IsOn<engine::PostProcessLayer>(gameObject());
}
void CameraController::SetPostEffectsLayerEnabled(bool value) {
    SetOn<engine::PostProcessLayer>(gameObject(), value);
}

}  // namespace Classes::Impl::Cameras
