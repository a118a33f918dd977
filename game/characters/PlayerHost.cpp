#include "game/characters/PlayerHost.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Classes::Impl::Characters {

PlayerHost* PlayerHost::Find() {
    return IsExist() ? Instance() : nullptr;
}

GameState PlayerHost::CallCurrentState() {
    PlayerHost* host = Find();
    return host && host->CurrentState ? host->CurrentState() : GameState::Gameplay;
}

bool PlayerHost::CallStopWhenNoInput() {
    PlayerHost* host = Find();
    return host && host->StopWhenNoInput && host->StopWhenNoInput();
}

bool PlayerHost::CallRespawnOnFallIntoWater() {
    PlayerHost* host = Find();
    return host && host->RespawnOnFallIntoWater && host->RespawnOnFallIntoWater();
}

std::optional<engine::Vector3> PlayerHost::CallCameraPosition() {
    PlayerHost* host = Find();
    if (host && host->CameraPosition) return host->CameraPosition();
    if (engine::Camera* camera = engine::Camera::main()) return camera->transform()->position();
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
