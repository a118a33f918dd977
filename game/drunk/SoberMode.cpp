/*
 * Keeps one flag for the sober attempt and spreads it to the walker's animator, the player and the
 * drunk effect. The reward callback in OnRWClick sets it, and ResetSober clears it, called by the
 * level through its host and by OnMainMenuShow. While the main menu shows, a timer that renews
 * itself refreshes the button; OnMainMenuHide and OnDestroy cancel it.
 */
#include "game/drunk/SoberMode.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerHost.h"
#include "game/levels/LevelHost.h"

namespace Classes::Impl::Drunk {

void SoberMode::Describe(engine::FieldTable<SoberMode>& t) {
    t.Field("RWButton", &SoberMode::RWButton);
    t.Field("RWButtonMinLevel", &SoberMode::RWButtonMinLevel);
    t.Field("RWButtonUpdateInterval", &SoberMode::RWButtonUpdateInterval);
}

int SoberMode::PlayerAnimatorProperty() {
    // The name is hashed on the first call only, as Update needs the id every frame.
    static const int id = engine::Animator::StringToHash("IsSober");
    return id;
}

bool SoberMode::IsSoberActive() {
    return IsExist() && Instance()->IsActive();
}

void SoberMode::Awake() {
    FillHosts();
}

// The level ends the attempt at every launch and restart, and the player asks how to walk.
void SoberMode::FillHosts() {
    engine::Ref<SoberMode> self(this);
    Levels::LevelHost::Instance()->ResetSober = [self] {
        if (self) self->ResetSober();
    };
    Characters::PlayerHost::Instance()->IsSoberActive = [self] { return self && self->IsActive(); };
}

// Written every frame, so a player or animator that appears after the flag changed still gets the
// current value.
void SoberMode::Update() {
    WritePlayerAnimator(isActive);
}

void SoberMode::OnDestroy() {
    Core::GameScheduler::Cancel(buttonUpdate);
}

void SoberMode::WritePlayerAnimator(bool value) {
    Characters::Player* player = Characters::Player::Instance();
    engine::Animator* animator = player ? player->AnimationStateMachine() : nullptr;
    if (animator) animator->SetBool(PlayerAnimatorProperty(), value);
}

void SoberMode::ResetSober() {
    isActive = false;
    // Written at once, so the gait does not stay sober until the next Update.
    WritePlayerAnimator(false);
}

void SoberMode::UpdateRWButton() {
    if (!RWButton) return;
    // An unfilled hook counts as no video.
    const bool available = IsRewardedVideoAvailable && IsRewardedVideoAvailable();
    // With RWButtonMinLevel 3 the button stays hidden at level 2 and can show from level 3 on.
    RWButton->SetActive(!isActive && Characters::PlayerHost::CallCurrentLevelNumber() >= RWButtonMinLevel &&
                        available);
}

void SoberMode::OnMainMenuShow() {
    ResetSober();
    UpdateRWButton();
    // Ends a chain left from an earlier show; without this, two shows in a row would leave two
    // timers running and only the newer could be cancelled.
    Core::GameScheduler::Cancel(buttonUpdate);
    ScheduleButtonUpdate();
}

void SoberMode::ScheduleButtonUpdate() {
    buttonUpdate = Core::GameScheduler::Schedule(RWButtonUpdateInterval, [self = engine::Ref<SoberMode>(this)] {
        if (!self) return;
        // This event has already fired, so its handle is dropped before the next one is stored.
        self->buttonUpdate.reset();
        self->UpdateRWButton();
        self->ScheduleButtonUpdate();
    });
}

void SoberMode::OnMainMenuHide() {
    Core::GameScheduler::Cancel(buttonUpdate);
}

void SoberMode::OnRWClick() {
    if (!ShowRewardedVideo) {
        engine::Log::Error("SoberMode: no rewarded video service; the attempt stays drunk");
        return;
    }
    // The reward may arrive after the scene is gone, hence the Ref. No closing callback is passed,
    // so a video closed without a reward leaves the attempt drunk.
    ShowRewardedVideo("PlaySober", nullptr, [self = engine::Ref<SoberMode>(this)] {
        if (!self) return;
        self->isActive = true;
        // Hides the button now instead of at the next timed update.
        self->UpdateRWButton();
    });
}

}  // namespace Classes::Impl::Drunk

TIPSY_COMPONENT(Classes::Impl::Drunk::SoberMode);
