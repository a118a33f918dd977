// Remembers the moment of the very first launch ("DateInitialized" in the settings store, written once and
// never changed) and tells how long ago that was: whole days played and the time left to the next full day.
#pragma once

#include <functional>
#include <string_view>

#include "framework/flow/SingletonBehaviour.h"
#include "framework/storage/DateTime.h"

namespace Classes::Core::Utils {

class DaysPlayedCounter : public SingletonBehaviour<DaysPlayedCounter> {
public:
    static constexpr std::string_view DateInitializedKey = "DateInitialized";

    using TimeSpan = Storage::DateTime::TickDuration;
    using Clock = std::function<Storage::DateTime()>;

    // Where "now" comes from, in local time; an empty clock restores the wall clock. For tests.
    static void SetClock(Clock clock);

    // Whether this launch found no "DateInitialized" and wrote it.
    bool IsFirstSession() const { return isFirstSession; }

    // The first launch in local time, as read (or set) by the latest counter created.
    static Storage::DateTime StartDate() { return startDate; }
    static TimeSpan GetTimeSinceFirstLaunch();
    // Whole days since the first launch, the fraction dropped.
    static int GetDaysPlayed();
    // 24 hours less the hours, minutes and seconds of the time since the first launch: what is left until the
    // next daily anniversary of it, to the second.
    static TimeSpan GetTimeToNextDay();

    // Reads or writes the key and appends ": <days played>" to the object's name.
    void Awake() override;

private:
    static Storage::DateTime Now();

    static inline Storage::DateTime startDate;
    static inline Clock clock;
    bool isFirstSession = false;
};

}  // namespace Classes::Core::Utils
