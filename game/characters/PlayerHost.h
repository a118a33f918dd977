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

namespace Classes::Impl::Characters {

class PlayerHost : public Core::SingletonBehaviour<PlayerHost> {
public:
    // ---- the game controller ----
    std::function<GameState()> CurrentState;
    std::function<bool()> StopWhenNoInput;         // CurrentABTestConfiguration.StopWhenNoInput
    std::function<bool()> RespawnOnFallIntoWater;  // CurrentABTestConfiguration.RespawnOnFallIntoWater
    // ---- the camera ----
    std::function<engine::Vector3()> CameraPosition;  // the camera controller's world position
    // ---- sober mode ----
    std::function<bool()> IsSoberActive;  // SoberMode.Instance.IsActive
    // ---- the on-screen debug log window: a value under a category, replaced on every write ----
    std::function<void(std::string_view category, std::string_view key, const std::string& value)> DebugLog;

    // The scene's host, or null (never creates one).
    static PlayerHost* Find();

    // Without a game controller (a scene of characters alone) the game is in play.
    static GameState CallCurrentState();
    static bool CallStopWhenNoInput();
    static bool CallRespawnOnFallIntoWater();
    // Without a camera controller, the main camera's position; none without either.
    static std::optional<engine::Vector3> CallCameraPosition();
    static bool CallIsSoberActive();
    static void CallDebugLog(std::string_view category, std::string_view key, const std::string& value);
};

}  // namespace Classes::Impl::Characters
