// One sober attempt bought with a rewarded video in the main menu: while it lasts the picture stops its
// sideways bands and the walker walks the sober gait, only while the joystick is held. It ends at the next
// level launch, restart or return to the main menu. Also shows the main menu's sober button when a video
// can be offered. One per scene.
#pragma once

#include <functional>
#include <string>

#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "framework/flow/GameScheduler.h"
#include "framework/flow/SingletonBehaviour.h"

namespace engine {
class GameObject;
}

namespace Classes::Impl::Drunk {

class SoberMode : public Core::SingletonBehaviour<SoberMode> {
public:
    // The ad service fills these when it wakes (capturing a Ref, never a bare this); without them no video
    // is ever available and the button stays hidden.
    std::function<bool()> IsRewardedVideoAvailable;
    // context, onClosed (may be empty), onRewarded (once, when the video has earned its reward).
    std::function<void(const std::string& context, std::function<void()> onClosed,
                       std::function<void()> onRewarded)>
        ShowRewardedVideo;

    engine::Ref<engine::GameObject> RWButton;  // the main menu's sober button
    int RWButtonMinLevel = 0;                  // the button is offered from this level number on
    float RWButtonUpdateInterval = 0.3f;       // seconds between button updates while the main menu shows

    static void Describe(engine::FieldTable<SoberMode>& t);

    // The player's animation id of the bool "IsSober".
    static int PlayerAnimatorProperty();
    // The scene's sober mode is on; false when there is none (never creates one).
    static bool IsSoberActive();

    bool IsActive() const { return isActive; }
    void SetIsActive(bool value) { isActive = value; }

    void ResetSober();
    void OnRWClick();
    void UpdateRWButton();
    void OnMainMenuShow();
    void OnMainMenuHide();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FillHosts();
    void WritePlayerAnimator(bool value);
    void ScheduleButtonUpdate();

    bool isActive = false;
    Core::DelayedEventRef buttonUpdate;
};

}  // namespace Classes::Impl::Drunk
