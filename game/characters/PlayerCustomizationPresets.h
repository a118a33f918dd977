// The looks of the first levels when the game dresses the player itself: entry k is worn on level number k.
// The list is tuned remotely (by the remote-configuration service only) as JSON in the record's stored form.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "game/characters/PlayerCustomizationData.h"

namespace Classes::Impl::Characters {

class PlayerCustomizationPresets : public engine::Behaviour {
public:
    std::vector<PlayerCustomizationPreset> FirstLevelsPresets;

    static void Describe(engine::FieldTable<PlayerCustomizationPresets>& t);
    void Awake() override;

    // The preset of the current level number, or null past the end of the list.
    const PlayerCustomizationPreset* GetCustomizationPresetForCurrentLevel() const;
};

}  // namespace Classes::Impl::Characters
