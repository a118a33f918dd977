// The looks of the first levels when the game dresses the player itself: entry k is worn on level number k.
// The list is tuned remotely (by the remote-configuration service only) as JSON in the record's stored form.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/characters/PlayerCustomizationData.h"

namespace Classes::Impl::Characters {

class PlayerCustomizationPresets : public engine::Behaviour {
public:
    std::vector<PlayerCustomizationPreset> FirstLevelsPresets;

    static void Describe(engine::FieldTable<PlayerCustomizationPresets>& t);
    void Awake() override;

    // The preset of that level number, or null past the end of the list (or for a negative number).
    const PlayerCustomizationPreset* GetCustomizationPresetForLevel(std::int32_t levelNumber) const;
};

}  // namespace Classes::Impl::Characters
