#include "framework/effects/ComfortSettings.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace Classes::Core::Effects {

namespace {

// What the key holds when it is not a usable percent, for the error line; empty when it is usable. Numbers
// and strings never read as each other, so a non-empty string reading means the key holds a string.
std::string Problem(Storage::IGameDatabase& db, const char* key) {
    std::string text = db.GetString(key);
    if (!text.empty()) return "the text \"" + text + "\"";
    const float f = db.GetFloat(key);
    const std::int32_t i = db.GetInt(key);
    if (f != static_cast<float>(i)) return (std::ostringstream() << f).str();
    if (i < ComfortSettings::MinDrunkStrength || i > ComfortSettings::MaxDrunkStrength)
        return std::to_string(i);
    return {};
}

}  // namespace

std::int32_t ComfortSettings::DrunkStrength(Storage::IGameDatabase& db) {
    if (!db.ContainsKey(DrunkStrengthKey)) {
        db.SetInt(DrunkStrengthKey, DefaultDrunkStrength);
        return DefaultDrunkStrength;
    }
    std::string problem = Problem(db, DrunkStrengthKey);
    if (problem.empty()) return db.GetInt(DrunkStrengthKey);
    engine::Log::Error(std::string("settings: ") + DrunkStrengthKey + ": expected a whole percent from " +
                       std::to_string(MinDrunkStrength) + " to " + std::to_string(MaxDrunkStrength) +
                       ", got " + problem + "; using " + std::to_string(DefaultDrunkStrength));
    db.SetInt(DrunkStrengthKey, DefaultDrunkStrength);
    return DefaultDrunkStrength;
}

void ComfortSettings::SetDrunkStrength(std::int32_t percent, Storage::IGameDatabase& db) {
    db.SetInt(DrunkStrengthKey, Clamp(percent));
}

float ComfortSettings::Scale(Storage::IGameDatabase& db) {
    return static_cast<float>(DrunkStrength(db)) / static_cast<float>(MaxDrunkStrength);
}

std::int32_t ComfortSettings::Clamp(std::int32_t percent) {
    return std::clamp(percent, MinDrunkStrength, MaxDrunkStrength);
}

}  // namespace Classes::Core::Effects
