/*
 * Covers and uncovers the view and reports back through callbacks, with only the caption's alpha
 * being animated. Both fades go through FadeText, and a missing caption makes either call finish
 * before it returns. A separate receiver polls the joystick each frame and passes the first input
 * on to UIHost.
 */
#include "ui/UILoading.h"

#include "engine/core/GameObject.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Text.h"
#include "framework/config/XConfig.h"
#include "ui/UIHost.h"

namespace Classes::UI {

void UILoading::Describe(engine::FieldTable<UILoading>& t) {
    t.Field("Background", &UILoading::Background);
    t.Field("LoadingText", &UILoading::LoadingText);
    t.Field("StartupWarmupTime", &UILoading::StartupWarmupTime);
    t.Field("UIWarmupTime", &UILoading::UIWarmupTime).Remote("ui_wrmtime");
}

void UILoading::Awake() {
    Core::Config::XConfig::Instance()->AddRemoteVarContainer(this);
}

void UILoading::SetTextAlpha(float alpha) {
    if (LoadingText) LoadingText->color.a = alpha;
}

engine::Tween UILoading::FadeText(float alpha) {
    // The tween holds its own Ref to the caption and not this, so its steps do not depend on the
    // loading screen.
    engine::Ref<engine::Text> text = LoadingText;
    return engine::Tween::To([text] { return text ? text->color.a : 0.0f; },
                             [text](float a) {
                                 if (text) text->color.a = a;
                             },
                             alpha, FadeTime)
        .SetTarget(LoadingText.get());
}

void UILoading::Show(bool withAnimation, Callback onCompleted) {
    if (Background) Background->SetActive(true);
    if (withAnimation && LoadingText) {
        // The fade starts from 0 because the caption may still be opaque from an earlier Show.
        SetTextAlpha(0);
        FadeText(1).OnComplete([onCompleted] {
            if (onCompleted) onCompleted();
        });
        return;
    }
    SetTextAlpha(1);
    if (onCompleted) onCompleted();
}

void UILoading::Hide() {
    if (Background) Background->SetActive(false);
}

void UILoading::Hide(Callback onCompleted) {
    engine::Ref<UILoading> self(this);
    // The backdrop stays up for the whole fade. onCompleted runs even when the loading screen
    // itself is gone by then.
    auto done = [self, onCompleted] {
        if (self) self->Hide();
        if (onCompleted) onCompleted();
    };
    if (!LoadingText) {
        done();
        return;
    }
    FadeText(0).OnComplete(done);
}

void UIInitialInputReceiver::Describe(engine::FieldTable<UIInitialInputReceiver>& t) {
    t.Field("IsInitialInputReceived", &UIInitialInputReceiver::IsInitialInputReceived);
    t.Field("Joystick", &UIInitialInputReceiver::Joystick);
}

void UIInitialInputReceiver::Update() {
    if (IsInitialInputReceived || !Joystick) return;
    if (!Joystick->IsActive() || !Joystick->IsAvailable()) return;
    // Set before the hook runs, so a hook that clears the flag to re-arm the receiver is not
    // overwritten.
    IsInitialInputReceived = true;
    UIHost::Call(&UIHost::OnInitialInputReceived);
}

}  // namespace Classes::UI

TIPSY_COMPONENT(Classes::UI::UILoading);
TIPSY_COMPONENT(Classes::UI::UIInitialInputReceiver);
