/*
 * Stores a moment as a tick count plus a kind, and converts between UTC, local wall time, chrono
 * time points and a packed 64-bit form. UTC is the hub: local values are made by adding the zone's
 * offset to UTC ticks and are turned back before they are packed or become a time point. An
 * Unspecified value is taken as UTC in these conversions. Offsets come from the system's zone
 * data, looked up for the instant in question.
 */
#include "framework/storage/DateTime.h"

#include <ctime>

namespace Classes::Core::Storage {
namespace {

// The top two bits of the packed form carry the kind and the lower 62 the ticks; neither flag set
// means Unspecified.
constexpr std::uint64_t UtcBit = std::uint64_t{1} << 62;
constexpr std::uint64_t LocalBit = std::uint64_t{1} << 63;
constexpr std::uint64_t TicksMask = UtcBit - 1;

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    // Division in C++ rounds towards zero, which is wrong for instants before 1970. FloorDiv(-7,
    // 2) has quotient -3 and remainder -1, so it returns -4. The divisor must be positive.
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Seconds east of UTC of the local zone at the given UTC instant (Unix seconds).
std::int64_t LocalOffsetSeconds(std::int64_t unixSeconds) {
    const auto instant = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // If the lookup fails the offset is 0, and local time then equals UTC.
    if (!localtime_r(&instant, &local)) return 0;
    return local.tm_gmtoff;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : kind(kind) {
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    const bool valid = date.ok() && year >= 1 && year <= 9999 && month >= 1 && day >= 1 && hour >= 0 &&
                       hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
    // An impossible date such as 30 February leaves ticks at its initial value; the kind is still
    // kept.
    if (!valid) return;
    // sys_days counts from 1970, so the epoch's own day number is added: 1970-01-02 03:00 becomes
    // UnixEpochTicks plus one day and 10800 seconds.
    const std::int64_t days = sys_days(date).time_since_epoch().count() + UnixEpochTicks / TicksPerDay;
    ticks = days * TicksPerDay + (hour * 3600LL + minute * 60LL + second) * TicksPerSecond;
}

DateTime DateTime::UtcNow() {
    return FromTimePoint(std::chrono::system_clock::now(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return FromTimePoint(std::chrono::system_clock::now(), DateTimeKind::Local);
}

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point instant, DateTimeKind kind) {
    const std::int64_t utcTicks =
        std::chrono::floor<TickDuration>(instant.time_since_epoch()).count() + UnixEpochTicks;
    // The clock gives UTC, so a local value is first built as UTC and then shifted.
    if (kind == DateTimeKind::Local) return DateTime(utcTicks, DateTimeKind::Utc).ToLocalTime();
    return DateTime(utcTicks, kind);
}

std::chrono::time_point<std::chrono::system_clock, DateTime::TickDuration> DateTime::ToTimePoint() const {
    return std::chrono::time_point<std::chrono::system_clock, TickDuration>(
        TickDuration(ToUniversalTime().ticks - UnixEpochTicks));
}

DateTime DateTime::ToUniversalTime() const {
    if (kind != DateTimeKind::Local) return DateTime(ticks, DateTimeKind::Utc);
    tzset();  // the zone may have changed since the last conversion
    // The offset belongs to the UTC instant, which is what we are looking for: guess with the offset at the
    // wall time read as UTC, then correct once with the offset at the guess (right except inside DST jumps).
    const std::int64_t wallSeconds = FloorDiv(ticks - UnixEpochTicks, TicksPerSecond);
    const std::int64_t firstOffset = LocalOffsetSeconds(wallSeconds);
    // Say the zone goes from +2 h to +1 h at 01:00 UTC and the wall shows 01:30. The first lookup,
    // at 01:30 UTC, gives +1 h; the second, at 00:30 UTC, gives +2 h, so the result is 23:30 UTC
    // of the day before.
    const std::int64_t offset = LocalOffsetSeconds(wallSeconds - firstOffset);
    return DateTime(ticks - offset * TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    tzset();
    const std::int64_t unixSeconds = FloorDiv(ticks - UnixEpochTicks, TicksPerSecond);
    return DateTime(ticks + LocalOffsetSeconds(unixSeconds) * TicksPerSecond, DateTimeKind::Local);
}

std::int64_t DateTime::ToPacked() const {
    std::uint64_t packed = 0;
    switch (kind) {
        case DateTimeKind::Unspecified:
            packed = static_cast<std::uint64_t>(ticks);
            break;
        case DateTimeKind::Utc:
            packed = static_cast<std::uint64_t>(ticks) | UtcBit;
            break;
        case DateTimeKind::Local:
            // Packed as UTC, so the instant survives a change of zone between writing and reading;
            // FromPacked shifts it to the reader's zone.
            packed = static_cast<std::uint64_t>(ToUniversalTime().ticks) | LocalBit;
            break;
    }
    return static_cast<std::int64_t>(packed);
}

std::optional<DateTime> DateTime::FromPacked(std::int64_t packed) {
    const auto bits = static_cast<std::uint64_t>(packed);
    const auto packedTicks = static_cast<std::int64_t>(bits & TicksMask);
    // 62 bits can hold more than the largest valid tick count, so damaged input is turned away
    // here.
    if (packedTicks > MaxTicks) return std::nullopt;
    // The shift leaves 0 to 3; 3 would mean both flags at once, which is no kind.
    switch (bits >> 62) {
        case 0:
            return DateTime(packedTicks, DateTimeKind::Unspecified);
        case 1:
            return DateTime(packedTicks, DateTimeKind::Utc);
        case 2:
            return DateTime(packedTicks, DateTimeKind::Utc).ToLocalTime();
        default:
            return std::nullopt;
    }
}

}  // namespace Classes::Core::Storage
