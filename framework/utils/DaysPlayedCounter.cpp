/*
 * Finds the first-launch date in Awake and answers all later questions by subtracting it from Now.
 * The start date and the clock are static and shared, so the static queries give meaningful
 * results only once a counter's Awake has run. A test clock must be set before that Awake if the
 * start date is to come from it.
 */
#include "framework/utils/DaysPlayedCounter.h"

#include <chrono>
#include <string>

#include "engine/core/Log.h"
#include "framework/storage/GameDatabaseController.h"
#include "framework/storage/GameDatabaseExtensions.h"

namespace Classes::Core::Utils {

using Storage::DateTime;
using Storage::GameDatabaseExtensions;

void DaysPlayedCounter::SetClock(Clock newClock) {
    clock = std::move(newClock);
}

DateTime DaysPlayedCounter::Now() {
    return clock ? clock().ToLocalTime() : DateTime::Now();
}

void DaysPlayedCounter::Awake() {
    Storage::IGameDatabase& database = Storage::GameDatabaseController::Database();
    // Tested before anything is written, since the write below would make each launch look like a
    // later one.
    isFirstSession = !database.ContainsKey(DateInitializedKey);
    if (isFirstSession) {
        startDate = Now();
        GameDatabaseExtensions::SetLong(database, DateInitializedKey, startDate.ToPacked());
    } else {
        const std::int64_t packed = GameDatabaseExtensions::GetLong(database, DateInitializedKey);
        // A value of -1 counts as no date and is not unpacked; FromPacked may also refuse a value,
        // and both cases end in the error branch.
        const std::optional<DateTime> stored = packed == -1 ? std::nullopt : DateTime::FromPacked(packed);
        if (stored) {
            startDate = stored->ToLocalTime();
        } else {
            // The key is kept as it is (it is never rewritten); this launch counts from now instead.
            engine::Log::Error(
                "DaysPlayedCounter: \"DateInitialized\" does not hold a date; counting from now");
            startDate = Now();
        }
    }
    // Must come after startDate is set, because GetDaysPlayed reads it.
    gameObject()->setName(gameObject()->name() + ": " + std::to_string(GetDaysPlayed()));
}

DaysPlayedCounter::TimeSpan DaysPlayedCounter::GetTimeSinceFirstLaunch() {
    return TimeSpan(Now().Ticks() - startDate.Ticks());
}

int DaysPlayedCounter::GetDaysPlayed() {
    // The cast drops the fraction: 47 hours after the first launch is still 1 day.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::days>(GetTimeSinceFirstLaunch()).count());
}

DaysPlayedCounter::TimeSpan DaysPlayedCounter::GetTimeToNextDay() {
    using namespace std::chrono;
    // Parts of the span as a calendar clock shows them: whole days and fractions of a second are left out.
    const TimeSpan span = GetTimeSinceFirstLaunch();
    // For a span of 2 days 05:30:15 the remainders are 5, 30 and 15, which leaves 18:29:45. On an
    // exact anniversary all three are 0 and the result is a full 24 hours, not zero.
    const auto hours = duration_cast<std::chrono::hours>(span) % 24;
    const auto minutes = duration_cast<std::chrono::minutes>(span) % 60;
    const auto seconds = duration_cast<std::chrono::seconds>(span) % 60;
    return duration_cast<TimeSpan>(std::chrono::hours(24) - hours - minutes - seconds);
}

}  // namespace Classes::Core::Utils

TIPSY_COMPONENT(Classes::Core::Utils::DaysPlayedCounter);
