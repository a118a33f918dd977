#include "game/levels/LevelHost.h"

#include "engine/core/ComponentRegistry.h"

namespace Classes::Impl::Levels {

LevelHost* LevelHost::Find() {
    return IsExist() ? Instance() : nullptr;
}

Chunk* LevelHost::CallCurrentChunk() {
    LevelHost* host = Find();
    return host && host->CurrentChunk ? host->CurrentChunk() : nullptr;
}

std::optional<engine::Vector3> LevelHost::CallPlayerPosition() {
    LevelHost* host = Find();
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

bool LevelHost::CallIsGameplay() {
    LevelHost* host = Find();
    return !host || !host->IsGameplay || host->IsGameplay();
}

bool LevelHost::CallUseMovableObstacles() {
    LevelHost* host = Find();
    return !host || !host->UseMovableObstacles || host->UseMovableObstacles();
}

void LevelHost::CallSuccessHaptic() {
    LevelHost* host = Find();
    if (host && host->SuccessHaptic) host->SuccessHaptic();
}

}  // namespace Classes::Impl::Levels

TIPSY_COMPONENT(Classes::Impl::Levels::LevelHost);
