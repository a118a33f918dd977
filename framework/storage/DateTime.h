// A calendar date and time in 100-nanosecond ticks since 0001-01-01 00:00:00, with a kind saying whether the
// ticks count UTC, the local wall clock, or an unspecified clock. Stored by the database extensions in a
// packed 64-bit form.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>

namespace Classes::Core::Storage {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
    // 0001-01-01 to 1970-01-01.
    static constexpr std::int64_t UnixEpochTicks = 719'162 * TicksPerDay;
    // 9999-12-31 23:59:59.9999999, the last representable tick.
    static constexpr std::int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;

    constexpr DateTime() = default;
    // Ticks outside [0, MaxTicks] are clamped.
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind)
        : ticks(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), kind(kind) {}
    // A calendar time; fields outside the calendar (month 13, second 61, year 0) give 0001-01-01.
    DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind);

    static DateTime UtcNow();
    static DateTime Now();  // local wall clock
    // The instant as a UTC or local time (Unspecified gives UTC ticks marked unspecified).
    static DateTime FromTimePoint(std::chrono::system_clock::time_point instant, DateTimeKind kind);

    std::int64_t Ticks() const { return ticks; }
    DateTimeKind Kind() const { return kind; }

    // Unspecified times are taken as UTC by the conversions below.
    std::chrono::time_point<std::chrono::system_clock, TickDuration> ToTimePoint() const;
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;  // in the zone in effect now (TZ)

    // Bits 0-61 ticks, bit 62 set for UTC, bit 63 set for local. A local time packs the ticks of its UTC
    // instant, so unpacking it gives the same instant on the reader's local clock.
    std::int64_t ToPacked() const;
    // Nothing for both kind bits set or ticks past MaxTicks.
    static std::optional<DateTime> FromPacked(std::int64_t packed);

    friend bool operator==(const DateTime&, const DateTime&) = default;

private:
    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

}  // namespace Classes::Core::Storage
