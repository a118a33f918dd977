// Where the player (and the passers-by) reach the collaborators that other parts of the game provide: the
// game controller, the camera, sober mode, haptics and the on-screen debug log. Each of them fills in its own
// hooks when it wakes (capturing a Ref, never a bare this); a hook nobody filled in is skipped, and the Call
// functions say what stands in for it. One per scene; the player never creates it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Vector.h"
#include "framework/flow/SingletonBehaviour.h"
#include "game/GameState.h"
#include "game/characters/Player.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace Classes::Impl::Levels {
class ChunkConnection;
class Level;
}  // namespace Classes::Impl::Levels

namespace Classes::Impl::Characters {

class PlayerHost : public Core::SingletonBehaviour<PlayerHost> {
public:
    // ---- the game controller ----
    std::function<GameState()> CurrentState;
    std::function<bool()> StopWhenNoInput;         // CurrentABTestConfiguration.StopWhenNoInput
    std::function<bool()> RespawnOnFallIntoWater;  // CurrentABTestConfiguration.RespawnOnFallIntoWater
    std::function<bool()> ABTestUseCustomization;  // the player dresses himself (no presets)
    std::function<Levels::Level*()> CurrentLevel;  // the live level, told of every chunk change
    std::function<int()> CurrentLevelNumber;       // counts from 0
    // The player died; starts the failure sequence (the state leaves Gameplay).
    std::function<void(Player::DeathReason, engine::GameObject* deathObject)> OnPlayerDeath;
    // The player touched the finish mark of this connection; the state becomes Completed.
    std::function<void(Levels::ChunkConnection* connectionFinishMark)> OnPlayerCompletedLevel;
    // Told before the death that a fall into the water causes; nothing else follows from it.
    std::function<void()> OnPlayerFallIntoWater;
    // Told of every obstacle contact that counts, before it costs health.
    std::function<void(engine::Collider* otherCollider)> OnPlayerCollisionWithObstacle;
    // ---- the camera ----
    std::function<engine::Vector3()> CameraPosition;  // the camera controller's world position
    std::function<void()> StartStumble;               // a short colour-invert flash and a camera shake
    // ---- sober mode ----
    std::function<bool()> IsSoberActive;  // SoberMode.Instance.IsActive
    // ---- haptics (the player's setting decides whether it plays); without a hook, the failure feedback of
    // the scene's haptic effect ----
    std::function<void()> FailureHaptic;
    // ---- the on-screen debug log window: a value under a category, replaced on every write ----
    std::function<void(std::string_view category, std::string_view key, const std::string& value)> DebugLog;

    // The scene's host, or null (never creates one).
    static PlayerHost* Find();

    // Without a game controller (a scene of characters alone) the game is in play.
    static GameState CallCurrentState();
    static bool CallStopWhenNoInput();
    static bool CallRespawnOnFallIntoWater();
    // Without a game controller the player's own choice stays.
    static bool CallABTestUseCustomization();
    // Without a game controller, the level in the scene.
    static Levels::Level* CallCurrentLevel();
    static int CallCurrentLevelNumber();
    static void CallOnPlayerDeath(Player::DeathReason reason, engine::GameObject* deathObject);
    static void CallOnPlayerCompletedLevel(Levels::ChunkConnection* connectionFinishMark);
    static void CallOnPlayerFallIntoWater();
    static void CallOnPlayerCollisionWithObstacle(engine::Collider* otherCollider);
    // Without a camera controller, the main camera's position; none without either.
    static std::optional<engine::Vector3> CallCameraPosition();
    static void CallStartStumble();
    static bool CallIsSoberActive();
    static void CallFailureHaptic();
    static void CallDebugLog(std::string_view category, std::string_view key, const std::string& value);
};

}  // namespace Classes::Impl::Characters
