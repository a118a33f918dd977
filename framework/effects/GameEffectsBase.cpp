/*
 * Takes a snapshot of the scene's effects on waking, into the static list that
 * GetEffectInstanceInInstance searches by exact class.
 */
#include "framework/effects/GameEffectsBase.h"

#include "engine/core/ComponentRegistry.h"

namespace Classes::Core::Effects {

void GameEffectsBase::Awake() {
    std::vector<engine::Ref<GameEffect>> list;
    for (GameEffect* e : engine::FindObjectsOfType<GameEffect>()) list.emplace_back(e);
    effects = std::move(list);
}

}  // namespace Classes::Core::Effects

TIPSY_COMPONENT(Classes::Core::Effects::GameEffectsBase);
