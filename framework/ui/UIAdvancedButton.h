// A button wrapper that clicks audibly and acts a moment later: the click sound starts 0.05 s after the
// press, the bound action ClickEventDelay seconds after it, and presses in between are ignored, so a
// nervous double tap runs the action once.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "framework/flow/GameScheduler.h"
#include "framework/sound/SoundData.h"

namespace Classes::Core::UI {

class UIAdvancedButton : public engine::Behaviour {
public:
    static constexpr float ClickSoundDelay = 0.05f;

    Sound::SoundData ClickSound;
    std::vector<engine::ButtonCall> ClickEvent;             // bound in content
    std::vector<std::function<void()>> ClickEventListeners;  // added in code, run before the bound calls
    float ClickEventDelay = 0.15f;

    static void Describe(engine::FieldTable<UIAdvancedButton>& t);
    void Awake() override;

    engine::Button* TargetButton() const { return targetButton.get(); }
    void SetTargetButton(engine::Button* button);
    bool IsClickPending() const { return static_cast<bool>(currentScheduledClickEvent); }

    void OnClick();

private:
    void InvokeClickEvent();

    engine::Ref<engine::Button> targetButton;
    DelayedEventRef currentScheduledClickEvent;
};

}  // namespace Classes::Core::UI
