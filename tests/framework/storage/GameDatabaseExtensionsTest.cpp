// The encodings of longs, dates, versions, string dictionaries and flags, checked against texts computed
// independently of the code.
#include "framework/storage/GameDatabaseExtensions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

#include "engine/core/Log.h"
#include "tests/framework/storage/CountingGameDatabase.h"

namespace Classes::Core::Storage {
namespace {

using Ext = GameDatabaseExtensions;
using Testing::CountingGameDatabase;

// Checks how values richer than the database's own types are encoded into it. The tests write
// through the extension functions into an in-memory database, compare the raw text where the
// format matters, and read the value back. Dates build on longs: the ticks take the low 62 bits,
// bit 62 marks UTC and bit 63 local time, and the packed number is stored like any other long.
// Tests with local times first put the process in a known zone, since the conversion depends on
// it. Unreadable content must come back as "none" or -1 together with a log message that names the
// key.
constexpr std::int64_t UtcBit = std::int64_t{1} << 62;
// The smallest 64-bit number has only its sign bit set, so a packed local date is negative as a
// long.
constexpr std::int64_t LocalBit = std::numeric_limits<std::int64_t>::min();  // bit 63

// Eight bytes are 64 bits, which fill eleven base64 characters and need one "=" of padding, twelve
// in all. The lowest byte comes first: 0x0102030405060708 is encoded from 08 07 06, giving "CAcG",
// and 1 begins with the byte 01, giving "AQ".
TEST(GameDatabaseLong, StoresTwelveCharactersOfLittleEndianBase64) {
    const std::pair<std::int64_t, const char*> table[] = {
        {0, "AAAAAAAAAAA="},
        {1, "AQAAAAAAAAA="},
        {-1, "//////////8="},
        {std::numeric_limits<std::int64_t>::max(), "/////////38="},
        {std::numeric_limits<std::int64_t>::min(), "AAAAAAAAAIA="},
        {0x0102030405060708, "CAcGBQQDAgE="},
        {1234567890123, "ywT7cR8BAAA="},
    };
    CountingGameDatabase db;
    for (const auto& [value, text] : table) {
        Ext::SetLong(db, "long", value);
        // Text() looks at the stored value directly, so the encoding is checked apart from the
        // decoder.
        EXPECT_EQ(db.Text("long"), text) << value;
        EXPECT_EQ(db.Text("long").size(), 12u);
        EXPECT_EQ(Ext::GetLong(db, "long"), value);
    }
}

TEST(GameDatabaseLong, MissingOrUndecodableReadsAsMinusOne) {
    CountingGameDatabase db;
    EXPECT_EQ(Ext::GetLong(db, "missing"), -1);

    // Capturing starts after the missing key was read, so the count below covers only the
    // undecodable texts.
    engine::LogCapture log;
    // The last two have the usual twelve characters and are valid base64, so checking the length
    // of the text would not be enough: the decoded size must be exactly eight bytes.
    const char* bad[] = {"", "hello", "AQAAAAAAAA==" /* 7 bytes */, "AQAAAAAAAAAA" /* 9 bytes */};
    for (const char* text : bad) {
        db.SetString("DateInitialized", text);
        EXPECT_EQ(Ext::GetLong(db, "DateInitialized"), -1) << text;
    }
    EXPECT_EQ(log.Count("\"DateInitialized\" does not hold a long"), static_cast<int>(std::size(bad)));
}

// Puts the process in a given time zone for one scope.
class ScopedTimeZone {
public:
    // The old value is copied before Set() runs, because the pointer from getenv may become
    // invalid once the environment changes.
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous = old;
        Set(zone);
    }
    // Restores the earlier zone, or removes TZ again if it was not set before. Scopes must
    // therefore end in the reverse order of their creation.
    ~ScopedTimeZone() { Set(previous ? previous->c_str() : nullptr); }
    // Null removes the variable. This changes the whole process and leaves `previous` alone, so a
    // test may switch zones several times within one scope.
    void Set(const char* zone) {
        if (zone) {
            setenv("TZ", zone, 1);
        } else {
            unsetenv("TZ");
        }
        // Makes the C library read TZ again; without it local conversions could go on using the
        // former zone.
        tzset();
    }

private:
    // Empty when TZ was not set at all, which differs from being set to an empty text.
    std::optional<std::string> previous;
};

// Ticks of 2024-01-02 03:04:05 and 2024-06-01 09:00:00 since 0001-01-01.
constexpr std::int64_t Jan2Ticks = 638397614450000000;
constexpr std::int64_t June1NineTicks = 638528292000000000;
constexpr std::int64_t HourTicks = 3600 * DateTime::TicksPerSecond;

// Ticks of present dates are about 6.4e17, far below bit 62 at about 4.6e18, so the kind can be
// added with a bitwise or. An unspecified date sets neither bit and is stored as its bare ticks.
TEST(GameDatabaseDate, UtcAndUnspecifiedPackTheirTicksWithTheKindBits) {
    const DateTime utc(2024, 1, 2, 3, 4, 5, DateTimeKind::Utc);
    const DateTime unspecified(2024, 1, 2, 3, 4, 5, DateTimeKind::Unspecified);
    EXPECT_EQ(utc.Ticks(), Jan2Ticks);
    EXPECT_EQ(utc.ToPacked(), Jan2Ticks | UtcBit);
    EXPECT_EQ(unspecified.ToPacked(), Jan2Ticks);

    CountingGameDatabase db;
    for (const DateTime& date : {utc, unspecified}) {
        Ext::SetDate(db, "date", date);
        const std::int64_t packed = Ext::GetLong(db, "date");
        EXPECT_EQ(packed, date.ToPacked());
        EXPECT_EQ(Ext::GetDate(db, "date"), date);
    }
}

TEST(GameDatabaseDate, LocalTimeStoresItsUtcInstantAndReadsBackInTheReadersZone) {
    // In TZ notation the sign is what must be added to reach UTC, so -3 lies east of it.
    ScopedTimeZone zone("XST-3");  // three hours east of UTC, no daylight saving
    const DateTime local(2024, 6, 1, 12, 0, 0, DateTimeKind::Local);
    CountingGameDatabase db;
    Ext::SetDate(db, "DateInitialized", local);
    // Noon local time is 09:00 UTC. The UTC ticks are stored, and bit 63 only records that the
    // date was local.
    EXPECT_EQ(Ext::GetLong(db, "DateInitialized"), June1NineTicks | LocalBit);
    EXPECT_EQ(Ext::GetDate(db, "DateInitialized"), local);

    // The stored number stays the same and only the reader's zone moves: 09:00 UTC now reads as
    // 04:00 local time, still the same instant.
    zone.Set("YST+5");  // five hours west of UTC
    const auto read = Ext::GetDate(db, "DateInitialized");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Kind(), DateTimeKind::Local);
    EXPECT_EQ(read->Ticks(), June1NineTicks - 5 * HourTicks);
    EXPECT_EQ(read->ToUniversalTime(), DateTime(June1NineTicks, DateTimeKind::Utc));
}

TEST(GameDatabaseDate, LocalTimesRoundTripOnBothSidesOfDaylightSaving) {
    // Standard time is five hours behind UTC. Daylight saving runs from the second Sunday of March
    // to the first Sunday of November, so January and July fall on different sides.
    ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    const DateTime winter(2024, 1, 15, 8, 30, 0, DateTimeKind::Local);
    const DateTime summer(2024, 7, 15, 8, 30, 0, DateTimeKind::Local);
    // 08:30 local is 13:30 UTC in January but 12:30 UTC in July, so the offset must be looked up
    // for the date itself and not for today.
    EXPECT_EQ(winter.ToUniversalTime().Ticks() - winter.Ticks(), 5 * HourTicks);
    EXPECT_EQ(summer.ToUniversalTime().Ticks() - summer.Ticks(), 4 * HourTicks);
    CountingGameDatabase db;
    for (const DateTime& date : {winter, summer}) {
        Ext::SetDate(db, "date", date);
        EXPECT_EQ(Ext::GetDate(db, "date"), date);
    }
}

TEST(GameDatabaseDate, EmptyDateIsTheLongMinusOne) {
    CountingGameDatabase db;
    EXPECT_FALSE(Ext::GetDate(db, "missing"));
    // In -1 all bits are set, including both kind bits. No date packs to that, so it can stand for
    // "no date".
    Ext::SetLong(db, "date", -1);
    EXPECT_FALSE(Ext::GetDate(db, "date"));
    // Storing no date still writes the key, with the text of -1, so the key exists while the date
    // reads as none.
    Ext::SetDate(db, "empty", std::nullopt);
    EXPECT_EQ(db.Text("empty"), "//////////8=");
    EXPECT_FALSE(Ext::GetDate(db, "empty"));

    engine::LogCapture log;
    // Both kinds at once is impossible, but unlike -1 this is no agreed empty value, so it is also
    // logged.
    Ext::SetLong(db, "both-kinds", UtcBit | LocalBit | 5);
    EXPECT_FALSE(Ext::GetDate(db, "both-kinds"));
    EXPECT_EQ(log.Count("\"both-kinds\" does not hold a packed date"), 1);
}

TEST(DateTime, ConvertsToAndFromSystemClock) {
    using namespace std::chrono;
    const system_clock::time_point instant{seconds(1'700'000'000) + nanoseconds(123'456'789)};
    const DateTime utc = DateTime::FromTimePoint(instant, DateTimeKind::Utc);
    // One tick is 100 ns: 123,456,789 ns become 1,234,567 ticks and the remaining 89 ns are lost.
    // That is why the way back is compared with the floored instant.
    EXPECT_EQ(utc.Ticks(), 638355968001234567);  // sub-tick nanoseconds are dropped
    EXPECT_EQ(utc.ToTimePoint(), floor<DateTime::TickDuration>(instant));
    EXPECT_EQ(DateTime(DateTime::UnixEpochTicks, DateTimeKind::Utc).ToTimePoint().time_since_epoch().count(),
              0);

    ScopedTimeZone zone("XST-3");
    const DateTime local = DateTime::FromTimePoint(instant, DateTimeKind::Local);
    // The same instant has different ticks in the two kinds, three hours apart here, yet both
    // convert back to one time point.
    EXPECT_EQ(local.Ticks(), utc.Ticks() + 3 * HourTicks);
    EXPECT_EQ(local.ToTimePoint(), utc.ToTimePoint());
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
}

TEST(GameDatabaseVersion, StoresDottedTextAndParsesItBack) {
    CountingGameDatabase db;
    EXPECT_FALSE(Ext::GetVersion(db, "version"));
    // Two to four parts are possible, and only the parts given are written: 1.2 does not become
    // 1.2.0.
    const std::pair<Version, const char*> table[] = {
        {Version(1, 2), "1.2"},
        {Version(1, 2, 3), "1.2.3"},
        {Version(10, 0, 0, 42), "10.0.0.42"},
        {Version(0, 0), "0.0"},
    };
    for (const auto& [version, text] : table) {
        Ext::SetVersion(db, "version", version);
        EXPECT_EQ(db.Text("version"), text);
        EXPECT_EQ(Ext::GetVersion(db, "version"), version) << text;
    }
    // A part that was not given sorts below a zero, so 1.2 and 1.2.0 are different versions.
    EXPECT_LT(*Version::Parse("1.2"), *Version::Parse("1.2.0"));
    // Parts compare as numbers, 9 below 10; as text, "1.10" would come before "1.9".
    EXPECT_LT(*Version::Parse("1.9"), *Version::Parse("1.10"));
}

TEST(GameDatabaseVersion, TextThatIsNoVersionReadsAsNone) {
    // Too few and too many parts, letters, empty parts, signs, spaces on either side, and a number
    // too large for 32 bits.
    const char* bad[] = {"",     "1",    "1.2.3.4.5", "a.b",  "1..2",         "1.2.",
                         "-1.2", "+1.2", "1.2 ",      " 1.2", "99999999999.1"};
    CountingGameDatabase db;
    engine::LogCapture log;
    for (const char* text : bad) {
        EXPECT_FALSE(Version::Parse(text)) << text;
        db.SetString("version", text);
        EXPECT_FALSE(Ext::GetVersion(db, "version")) << text;
    }
    EXPECT_EQ(log.Count("\"version\" does not hold a version"), static_cast<int>(std::size(bad)));
}

TEST(GameDatabaseDictionary, WritesEntriesInOrderAsKeyEqualsValueSemicolon) {
    CountingGameDatabase db;
    // The keys are deliberately not in alphabetical order: a dictionary that sorted its entries
    // would write "a" first.
    const StringsDictionary entries = {{"z", "26"}, {"a", "1"}, {"m", "13"}};
    Ext::SetStringsDictionary(db, "dict", entries);
    EXPECT_EQ(db.Text("dict"), "z=26;a=1;m=13;");
    EXPECT_EQ(Ext::GetStringsDictionary(db, "dict"), entries);

    Ext::SetStringsDictionary(db, "example", {{"a", "1"}, {"b", "2"}});
    EXPECT_EQ(db.Text("example"), "a=1;b=2;");
}

TEST(GameDatabaseDictionary, EmptyDictionaryExistsWhileAMissingKeyIsNone) {
    CountingGameDatabase db;
    EXPECT_FALSE(Ext::GetStringsDictionary(db, "dict").has_value());
    Ext::SetStringsDictionary(db, "dict", {});
    EXPECT_TRUE(db.ContainsKey("dict"));
    EXPECT_EQ(db.Text("dict"), "");
    // The two results differ in meaning: no value for a missing key, an empty dictionary for a key
    // that holds one.
    const auto read = Ext::GetStringsDictionary(db, "dict");
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->empty());
}

TEST(GameDatabaseDictionary, ReadingSplitsAsWritten) {
    // Empty pieces are skipped at both separators, so "a==b;" gives the value b. Anything after a
    // second "=" part is dropped: "a=b=c;" gives b. The final semicolon may be missing, and of two
    // entries with one key the later value wins.
    const std::pair<const char*, StringsDictionary> table[] = {
        {"a=1;;b=2;;", {{"a", "1"}, {"b", "2"}}},
        {";;", {}},
        {"a=b=c;", {{"a", "b"}}},
        {"a==b;", {{"a", "b"}}},
        {"a=1;b=2", {{"a", "1"}, {"b", "2"}}},
        {"a=1;a=2;b=3;", {{"a", "2"}, {"b", "3"}}},
    };
    CountingGameDatabase db;
    for (const auto& [text, expected] : table) {
        db.SetString("dict", text);
        EXPECT_EQ(Ext::GetStringsDictionary(db, "dict"), expected) << text;
    }
}

TEST(GameDatabaseDictionary, EntriesThatCannotRoundTripAreNamed) {
    CountingGameDatabase db;
    engine::LogCapture log;
    // Three of the four entries clash with the separators or have no key. "k;ey" would be split
    // into two pieces on reading, and "x=y" would come back as "x".
    Ext::SetStringsDictionary(db, "dict", {{"ok", "1"}, {"k;ey", "2"}, {"", "3"}, {"v", "x=y"}});
    EXPECT_EQ(db.Text("dict"), "ok=1;k;ey=2;=3;v=x=y;");  // still written as asked
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("entry \"k;ey\""));

    log.Clear();
    // A piece without "=" and one without a key are both reported and skipped, and the good entry
    // after them is still read.
    db.SetString("dict", "lonely;=3;a=1;");
    EXPECT_EQ(Ext::GetStringsDictionary(db, "dict"), (StringsDictionary{{"a", "1"}}));
    EXPECT_TRUE(log.Contains("entry \"lonely\" has no key=value"));
    EXPECT_TRUE(log.Contains("entry \"=3\" has no key=value"));
}

TEST(GameDatabaseFlag, SetWhileTheKeyExistsWhateverItHolds) {
    CountingGameDatabase db;
    EXPECT_FALSE(Ext::HasFlag(db, "flag"));
    Ext::AddFlag(db, "flag");
    EXPECT_TRUE(Ext::HasFlag(db, "flag"));
    EXPECT_TRUE(db.GetBool("flag"));
    // Whether the flag is set depends on the key's existence, so a stored false still counts. Only
    // removing the key clears it.
    db.SetBool("flag", false);
    EXPECT_TRUE(Ext::HasFlag(db, "flag"));
    Ext::RemoveFlag(db, "flag");
    EXPECT_FALSE(Ext::HasFlag(db, "flag"));
}

}  // namespace
}  // namespace Classes::Core::Storage
