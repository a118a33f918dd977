/*
 * Passes each question or notice from the characters to the matching hook on the scene's host. The
 * host is looked up again on every call, so no pointer to it is kept between calls. Host and hook
 * are both tested before use, because calling an empty std::function throws. An unanswered
 * question gets a fixed or scene-derived answer, and an unheard notice is dropped, except the
 * failure haptic, which has a substitute.
 */
#include "game/characters/PlayerHost.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "framework/effects/GameEffectsBase.h"
#include "framework/effects/TapticEffect.h"
#include "game/levels/Level.h"

namespace Classes::Impl::Characters {

PlayerHost* PlayerHost::Find() {
    return IsExist() ? Instance() : nullptr;
}

// The Gameplay fallback matters to Player: its water and obstacle checks return early in any other
// state, so another default would leave a scene without this hook free of harm.
GameState PlayerHost::CallCurrentState() {
    PlayerHost* host = Find();
    return host && host->CurrentState ? host->CurrentState() : GameState::Gameplay;
}

bool PlayerHost::CallStopWhenNoInput() {
    PlayerHost* host = Find();
    return host && host->StopWhenNoInput && host->StopWhenNoInput();
}

// False makes a fall into the water deadly: Player::StartFallIntoWaterIfNeeded then starts the
// death instead of scheduling a respawn.
bool PlayerHost::CallRespawnOnFallIntoWater() {
    PlayerHost* host = Find();
    return host && host->RespawnOnFallIntoWater && host->RespawnOnFallIntoWater();
}

// Unlike the other yes/no questions, this one answers true when unhooked.
// Player::UseCustomizationPresets negates it, so the player is then neither given a preset nor
// randomized.
bool PlayerHost::CallABTestUseCustomization() {
    PlayerHost* host = Find();
    return !host || !host->ABTestUseCustomization || host->ABTestUseCustomization();
}

Levels::Level* PlayerHost::CallCurrentLevel() {
    PlayerHost* host = Find();
    // A filled hook has the last word: if it returns null, the scene is not searched and the
    // caller gets null.
    if (host && host->CurrentLevel) return host->CurrentLevel();
    return engine::FindObjectOfType<Levels::Level>();
}

int PlayerHost::CallCurrentLevelNumber() {
    PlayerHost* host = Find();
    return host && host->CurrentLevelNumber ? host->CurrentLevelNumber() : 0;
}

// Player::StartDeath calls this last, so the hook finds the player already marked dead.
void PlayerHost::CallOnPlayerDeath(Player::DeathReason reason, engine::GameObject* deathObject) {
    PlayerHost* host = Find();
    if (host && host->OnPlayerDeath) host->OnPlayerDeath(reason, deathObject);
}

void PlayerHost::CallOnPlayerCompletedLevel(Levels::ChunkConnection* connectionFinishMark) {
    PlayerHost* host = Find();
    if (host && host->OnPlayerCompletedLevel) host->OnPlayerCompletedLevel(connectionFinishMark);
}

void PlayerHost::CallOnPlayerFallIntoWater() {
    PlayerHost* host = Find();
    if (host && host->OnPlayerFallIntoWater) host->OnPlayerFallIntoWater();
}

void PlayerHost::CallOnPlayerCollisionWithObstacle(engine::Collider* otherCollider) {
    PlayerHost* host = Find();
    if (host && host->OnPlayerCollisionWithObstacle) host->OnPlayerCollisionWithObstacle(otherCollider);
}

void PlayerHost::CallStartStumble() {
    PlayerHost* host = Find();
    if (host && host->StartStumble) host->StartStumble();
}

void PlayerHost::CallFailureHaptic() {
    PlayerHost* host = Find();
    if (host && host->FailureHaptic) {
        host->FailureHaptic();
        // Leaving here keeps the scene's own effect from playing on top of the hook's.
        return;
    }
    using Core::Effects::TapticEffect;
    if (Core::Effects::GameEffectsBase::GetEffectInstanceInInstance<TapticEffect>())
        TapticEffect::Trigger(engine::HapticType::Failure, false);
}

std::optional<engine::Vector3> PlayerHost::CallCameraPosition() {
    PlayerHost* host = Find();
    if (host && host->CameraPosition) return host->CameraPosition();
    if (engine::Camera* camera = engine::Camera::main()) return camera->transform()->position();
    // An empty result keeps "no camera" distinct from a camera standing at the origin, so callers
    // must test it before use.
    return std::nullopt;
}

bool PlayerHost::CallIsSoberActive() {
    PlayerHost* host = Find();
    return host && host->IsSoberActive && host->IsSoberActive();
}

void PlayerHost::CallDebugLog(std::string_view category, std::string_view key, const std::string& value) {
    PlayerHost* host = Find();
    if (host && host->DebugLog) host->DebugLog(category, key, value);
}

}  // namespace Classes::Impl::Characters

TIPSY_COMPONENT(Classes::Impl::Characters::PlayerHost);
