// Where the level reaches the collaborators that other parts of the game provide: the player, sober mode, the
// camera, the game controller and haptics. Each of them fills in its own hooks when it wakes (capturing a
// Ref, never a bare this); a hook nobody filled in is skipped, except the game controller's two questions,
// whose silence is an error line (once per host) before the level goes on as if the answer were true. The
// hooks stay one seam rather than direct calls because the level sits below the controller, the player and
// the camera in the layers. One per scene; the level never creates it.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/Vector.h"
#include "framework/flow/SingletonBehaviour.h"

namespace Classes::Impl::Levels {

class Chunk;
class ChunkConnection;
class StoredProceduralLevels;

class LevelHost : public Core::SingletonBehaviour<LevelHost> {
public:
    // ---- the player ----
    std::function<Chunk*()> CurrentChunk;                         // Player.Instance.CurrentChunk
    std::function<engine::Vector3()> PlayerPosition;              // the player's world position
    std::function<void(ChunkConnection*)> ResetAndPositionateOn;  // reset, stand on the connection's arrow
    // ---- sober mode ----
    std::function<void()> ResetSober;
    // ---- the camera ----
    std::function<void(bool noSmooth)> UpdateFollow;
    // The camera controller's transform (the water follows it).
    std::function<engine::Transform*()> CameraTransform;
    // DeathColorInvertEffectSettings.Delay + .In.Time, seconds: when a bumped object vanishes from view.
    std::function<float()> DeathColorInvertInEndTime;
    // ---- the game controller ----
    std::function<bool()> IsGameplay;           // CurrentState is GameState.Gameplay
    std::function<bool()> UseMovableObstacles;  // CurrentABTestConfiguration.UseMovableObstacles
    std::function<int()> SpawnedLevelNumber;    // the level number the live level was spawned for
    // ProceduralLevelsData and ProceduralLevelsDataNoMovableObstacles, which the level generator rewrites.
    std::function<StoredProceduralLevels*()> ProceduralLevels;
    // ---- haptics ----
    std::function<void()> SuccessHaptic;

    // The scene's host, or null (never creates one).
    static LevelHost* Find();

    // Each forwards to its hook when the scene has a host that filled it in.
    static Chunk* CallCurrentChunk();
    static std::optional<engine::Vector3> CallPlayerPosition();
    static void CallResetAndPositionateOn(ChunkConnection* connection);
    static void CallResetSober();
    static void CallUpdateFollow(bool noSmooth);
    // Without any host (a level on its own in a test) both read true; a host without the hook says so once.
    static bool CallIsGameplay();
    static bool CallUseMovableObstacles();
    static void CallSuccessHaptic();

private:
    bool reportedIsGameplay = false;
    bool reportedUseMovableObstacles = false;
};

}  // namespace Classes::Impl::Levels
