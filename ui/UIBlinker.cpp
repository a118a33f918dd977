/*
 * Fades one overlay image in and out for whoever asks, and hooks itself into the camera host so
 * the camera can ask too. A fade sets the starting colour and runs a single tween; a blink joins
 * two tweens in a sequence with a hold between them. That stored sequence is the shared state:
 * both paths kill a running one before they touch the overlay.
 */
#include "ui/UIBlinker.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "framework/utils/extensions/ColorExtensions.h"

namespace Classes::UI {

void UIBlinker::Describe(engine::FieldTable<UIBlinker>&) {}

void UIBlinker::Awake() {
    // The hooks go in before the image is looked up, so the host gets its answers even when the
    // object has no image and Awake leaves early.
    FillCameraHost();
    overlay = GetComponent<engine::Image>();
    if (!overlay) return;
    overlay->setEnabled(false);
    // The overlay stays on after a fade to nothing; it must never take the taps meant for the screens.
    overlay->raycastTarget = false;
}

void UIBlinker::FillCameraHost() {
    Impl::Cameras::CameraHost* host = Impl::Cameras::CameraHost::Find();
    if (!host) return;
    engine::Ref<UIBlinker> self(this);
    // Once the blinker is gone its hooks call back at once: a death waits on its blink to show the failed
    // screen. The first such call says so.
    auto gone = [told = std::make_shared<bool>(false), name = gameObject()->name()](const Callback& first,
                                                                                    const Callback& second) {
        // The flag sits behind a shared pointer because the lambda is copied into three hooks: a
        // warning from one silences the other two.
        if (!*told)
            engine::Log::Warning("UIBlinker on \"" + name +
                                 "\" is gone; the camera's blinks and fades go on at once");
        *told = true;
        if (first) first();
        if (second) second();
    };
    host->StartBlink = [self, gone](const BlinkInfo& info, Callback in, Callback out) {
        if (!self) return gone(in, out);
        self->StartBlink(info, std::move(in), std::move(out));
    };
    host->FadeIn = [self, gone](float time, engine::Ease ease, engine::Color colour, Callback done) {
        if (!self) return gone(done, nullptr);
        self->FadeIn(time, ease, colour, std::move(done));
    };
    host->FadeOut = [self, gone](float time, engine::Ease ease, engine::Color colour, Callback done) {
        if (!self) return gone(done, nullptr);
        self->FadeOut(time, ease, colour, std::move(done));
    };
}

engine::Tween UIBlinker::AlphaTo(float alpha, float time, engine::Ease ease) {
    engine::Ref<engine::Image> img = overlay;
    // No starting alpha is passed, so callers set the overlay's colour first. If the image goes
    // mid-tween, the getter gives clear and the setter does nothing.
    return engine::Tween::ToAlpha([img] { return img ? img->color : engine::Color::clear(); },
                                  [img](engine::Color c) {
                                      if (img) img->color = c;
                                  },
                                  alpha, time)
        .SetEase(ease)
        .SetTarget(overlay.get());
}

void UIBlinker::Fade(float time, float from, float to, engine::Ease ease, engine::Color colour,
                     Callback onComplete) {
    if (currentBlinkSequence) {
        currentBlinkSequence.Kill();
        currentBlinkSequence = {};
    }
    // With no image there is nothing to animate, but the callback still runs, at once, so a flow
    // waiting on the fade moves on.
    if (!overlay) {
        if (onComplete) onComplete();
        return;
    }
    overlay->setEnabled(true);
    overlay->color = Core::Extensions::WithAlpha(colour, from);
    AlphaTo(to, time, ease).OnComplete([onComplete] {
        if (onComplete) onComplete();
    });
}

void UIBlinker::FadeIn(float time, engine::Ease ease, engine::Color colour, Callback onCompleted) {
    Fade(time, 0, 1, ease, colour, std::move(onCompleted));
}

void UIBlinker::FadeOut(float time, engine::Ease ease, engine::Color colour, Callback onCompleted) {
    Fade(time, 1, 0, ease, colour, std::move(onCompleted));
}

void UIBlinker::StartBlink(const BlinkInfo& info, Callback inCompleted, Callback outCompleted) {
    if (currentBlinkSequence) currentBlinkSequence.Kill();
    currentBlinkSequence = engine::Sequence::Create();
    if (!overlay) return;
    overlay->setEnabled(true);
    overlay->color = Core::Extensions::WithAlpha(info.Color, 0);
    engine::Ref<UIBlinker> self(this);
    currentBlinkSequence.Insert(0, AlphaTo(info.MaxAlpha, info.InTime, info.InEase).OnComplete([inCompleted] {
        if (inCompleted) inCompleted();
    }));
    // Placed by time from the start of the sequence: with InTime 0.2 and FadedTime 0.5 the fade
    // out begins at 0.7, so the overlay holds MaxAlpha from 0.2 to 0.7.
    currentBlinkSequence.Insert(info.InTime + info.FadedTime,
                                AlphaTo(0, info.OutTime, info.OutEase).OnComplete([self, outCompleted] {
                                    if (self && self->overlay) self->overlay->setEnabled(false);
                                    if (outCompleted) outCompleted();
                                    if (self) self->currentBlinkSequence = {};
                                }));
}

}  // namespace Classes::UI

TIPSY_COMPONENT(Classes::UI::UIBlinker);
