/*
 * Offers a list of ready looks for the first levels, indexed directly by the current level number,
 * and registers that list for remote tuning when the component wakes.
 */
#include "game/characters/PlayerCustomizationPresets.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/config/XConfig.h"
#include "framework/config/XVarAttribute.h"
#include "game/characters/PlayerHost.h"

namespace Classes::Impl::Characters {

using Core::Config::XVar;
using Core::Config::XVarAttribute;
using Core::Config::XVarRemoteProviderType;

void PlayerCustomizationPresets::Describe(engine::FieldTable<PlayerCustomizationPresets>& t) {
    XVar(t.Field("FirstLevelsPresets", &PlayerCustomizationPresets::FirstLevelsPresets),
         XVarAttribute(true, false, "", "").WithRemoteProviderType(XVarRemoteProviderType::Service));
}

void PlayerCustomizationPresets::Awake() {
    Core::Config::XConfig::Instance()->AddRemoteVarContainer(this);
}

const PlayerCustomizationPreset* PlayerCustomizationPresets::GetCustomizationPresetForCurrentLevel() const {
    const int levelNumber = PlayerHost::CallCurrentLevelNumber();
    // With three presets, levels 0 to 2 have a look and level 3 gets null. The result points into
    // the list, so don't keep it across a change of the list.
    if (levelNumber < 0 || levelNumber >= static_cast<std::int32_t>(FirstLevelsPresets.size()))
        return nullptr;
    return &FirstLevelsPresets[static_cast<size_t>(levelNumber)];
}

}  // namespace Classes::Impl::Characters

TIPSY_COMPONENT(Classes::Impl::Characters::PlayerCustomizationPresets);
