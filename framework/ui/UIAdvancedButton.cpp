/*
 * Adds a sound and a delayed event to a plain button. A click plays ClickSound and schedules
 * InvokeClickEvent after ClickEventDelay; further clicks are ignored while that event is pending.
 */
#include "framework/ui/UIAdvancedButton.h"

#include "engine/core/GameObject.h"
#include "framework/sound/SoundController.h"

namespace Classes::Core::UI {

void UIAdvancedButton::Describe(engine::FieldTable<UIAdvancedButton>& t) {
    t.Field("ClickSound", &UIAdvancedButton::ClickSound);
    t.Field("ClickEvent", &UIAdvancedButton::ClickEvent);
    t.Field("ClickEventDelay", &UIAdvancedButton::ClickEventDelay);
}

void UIAdvancedButton::Awake() {
    ClickSound.Delay = ClickSoundDelay;
    SetTargetButton(gameObject()->GetComponent<engine::Button>());
}

void UIAdvancedButton::SetTargetButton(engine::Button* button) {
    targetButton = button;
    if (!button) return;
    engine::Ref<UIAdvancedButton> self = this;
    button->AddListener([self] {
        if (self && self->targetButton) self->OnClick();
    });
}

void UIAdvancedButton::OnClick() {
    if (currentScheduledClickEvent) return;
    Sound::SoundController::Instance()->Play(ClickSound);
    engine::Ref<UIAdvancedButton> self = this;
    currentScheduledClickEvent = GameScheduler::Schedule(ClickEventDelay, [self] {
        // The component may be gone by the time the delay ends.
        if (!self) return;
        // Cleared before the listeners run, so a click they trigger is accepted.
        self->currentScheduledClickEvent.reset();
        self->InvokeClickEvent();
    });
}

void UIAdvancedButton::InvokeClickEvent() {
    // Works on a copy so listeners can change ClickEventListeners while the loop runs.
    auto listeners = ClickEventListeners;
    for (auto& listener : listeners)
        if (listener) listener();
    // Copied only now, so changes the listeners made to ClickEvent count for this click.
    auto calls = ClickEvent;
    for (const auto& call : calls) call.Invoke(*gameObject());
}

}  // namespace Classes::Core::UI

TIPSY_COMPONENT(Classes::Core::UI::UIAdvancedButton);
