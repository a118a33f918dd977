// The player's comfort setting: how strong the drunk picture and the camera shakes are, as a percent from 0
// (steady) to 100 (as designed, the default), kept under "DrunkStrength" in the settings store. The drunk
// effect and the camera multiply their strength by Scale().
#pragma once

#include <cstdint>

#include "framework/storage/GameDatabaseController.h"
#include "framework/storage/IGameDatabase.h"

namespace Classes::Core::Effects {

class ComfortSettings {
public:
    static constexpr const char* DrunkStrengthKey = "DrunkStrength";
    static constexpr std::int32_t DefaultDrunkStrength = 100;
    static constexpr std::int32_t MinDrunkStrength = 0;
    static constexpr std::int32_t MaxDrunkStrength = 100;

    // The stored percent. A missing key is written with the default; a stored value that is not a whole
    // number from 0 to 100 is replaced by the default with an error line naming what was there. The drunk
    // picture and the camera ask every frame, so the value is kept and read again only once the store
    // has changed.
    static std::int32_t DrunkStrength(
        Storage::IGameDatabase& db = Storage::GameDatabaseController::Database());
    // Stores the percent, clamped to 0..100.
    static void SetDrunkStrength(std::int32_t percent,
                                 Storage::IGameDatabase& db = Storage::GameDatabaseController::Database());
    // The percent as a factor from 0 to 1.
    static float Scale(Storage::IGameDatabase& db = Storage::GameDatabaseController::Database());
    static std::int32_t Clamp(std::int32_t percent);
};

}  // namespace Classes::Core::Effects
