/*
 * Reports the end of a passage to the manager, which accepts it only from the translation it is
 * running.
 */
#include "framework/states/GameStateTranslation.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/states/GameStates.h"

namespace Classes::Core::States {

void GameStateTranslation::OnTranslationComplete() {
    GameStates::Instance()->RegisterTranslationComplete(this);
}

}  // namespace Classes::Core::States

TIPSY_COMPONENT(Classes::Core::States::GameStateTranslation);
