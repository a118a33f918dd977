/*
 * Ties a state to the GameStates singleton. Being enabled is not stored here but compared with the
 * manager's current state at each call, so a switch counts at once.
 */
#include "framework/states/GameStateBase.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/states/GameStates.h"

namespace Classes::Core::States {

void GameStateBase::Update() {
    if (IsEnabled()) OnGameStateUpdate();
}

bool GameStateBase::IsEnabled() const {
    return GameStates::Instance()->CurrentState() == this;
}

GameStateBase* GameStateBase::FindStateOfExactType(std::type_index type) {
    return GameStates::Instance()->GetState(type);
}

}  // namespace Classes::Core::States

TIPSY_COMPONENT(Classes::Core::States::GameStateBase);
