/*
 * Lets level code call the player, the camera, the game controller and haptics without knowing
 * whether anyone is there to answer. Each Call function looks the host up afresh through Find and
 * tests the hook before using it, because calling an empty std::function throws. Commands without
 * a hook do nothing, and queries fall back to null, an empty optional or true.
 */
#include "game/levels/LevelHost.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace Classes::Impl::Levels {

// IsExist is asked first, so Instance is not reached when there is no host.
LevelHost* LevelHost::Find() {
    return IsExist() ? Instance() : nullptr;
}

Chunk* LevelHost::CallCurrentChunk() {
    LevelHost* host = Find();
    return host && host->CurrentChunk ? host->CurrentChunk() : nullptr;
}

std::optional<engine::Vector3> LevelHost::CallPlayerPosition() {
    LevelHost* host = Find();
    // An empty optional keeps "no player to ask" apart from a player standing at the origin.
    if (!host || !host->PlayerPosition) return std::nullopt;
    return host->PlayerPosition();
}

void LevelHost::CallResetAndPositionateOn(ChunkConnection* connection) {
    LevelHost* host = Find();
    if (host && host->ResetAndPositionateOn) host->ResetAndPositionateOn(connection);
}

void LevelHost::CallResetSober() {
    LevelHost* host = Find();
    if (host && host->ResetSober) host->ResetSober();
}

void LevelHost::CallUpdateFollow(bool noSmooth) {
    LevelHost* host = Find();
    if (host && host->UpdateFollow) host->UpdateFollow(noSmooth);
}

// A host whose game-controller hook nobody filled in is a scene put together wrongly: said once per host.
static void ReportMissing(const char* hook, bool& reported) {
    // The flag is passed by reference from the host, so each question is reported separately and a
    // new host can report again.
    if (reported) return;
    reported = true;
    engine::Log::Error(std::string("LevelHost: nobody answers ") + hook + " (no game controller or level viewer in " +
                       "the scene?); the level goes on as if it were true");
}

bool LevelHost::CallIsGameplay() {
    LevelHost* host = Find();
    if (!host) return true;
    if (!host->IsGameplay) {
        ReportMissing("IsGameplay", host->reportedIsGameplay);
        return true;
    }
    return host->IsGameplay();
}

bool LevelHost::CallUseMovableObstacles() {
    LevelHost* host = Find();
    if (!host) return true;
    if (!host->UseMovableObstacles) {
        ReportMissing("UseMovableObstacles", host->reportedUseMovableObstacles);
        return true;
    }
    return host->UseMovableObstacles();
}

void LevelHost::CallSuccessHaptic() {
    LevelHost* host = Find();
    if (host && host->SuccessHaptic) host->SuccessHaptic();
}

}  // namespace Classes::Impl::Levels

TIPSY_COMPONENT(Classes::Impl::Levels::LevelHost);
