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

// The stored percent, checked; a missing or bad value is replaced by the default.
std::int32_t ReadDrunkStrength(Storage::IGameDatabase& db) {
    using S = ComfortSettings;
    if (!db.ContainsKey(S::DrunkStrengthKey)) {
        db.SetInt(S::DrunkStrengthKey, S::DefaultDrunkStrength);
        return S::DefaultDrunkStrength;
    }
    std::string problem = Problem(db, S::DrunkStrengthKey);
    if (problem.empty()) return db.GetInt(S::DrunkStrengthKey);
    engine::Log::Error(std::string("settings: ") + S::DrunkStrengthKey + ": expected a whole percent from " +
                       std::to_string(S::MinDrunkStrength) + " to " + std::to_string(S::MaxDrunkStrength) +
                       ", got " + problem + "; using " + std::to_string(S::DefaultDrunkStrength));
    db.SetInt(S::DrunkStrengthKey, S::DefaultDrunkStrength);
    return S::DefaultDrunkStrength;
}

// The percent last read, the store it came from and the store's revision after the read (which may have
// written the default).
struct Kept {
    const Storage::IGameDatabase* Db = nullptr;
    std::uint64_t Revision = 0;
    std::int32_t Percent = ComfortSettings::DefaultDrunkStrength;
};

}  // namespace

std::int32_t ComfortSettings::DrunkStrength(Storage::IGameDatabase& db) {
    static Kept kept;
    if (kept.Db == &db && kept.Revision == db.Revision()) return kept.Percent;
    const std::int32_t percent = ReadDrunkStrength(db);
    kept = {&db, db.Revision(), percent};
    return percent;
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
