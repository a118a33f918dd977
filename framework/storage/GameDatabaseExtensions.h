// Encodings on top of any IGameDatabase's four base types: 64-bit integers and dates as Base64 text, version
// numbers, string dictionaries, and presence flags. Values that cannot be decoded are logged as errors and
// read as if the key were missing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/storage/DateTime.h"
#include "framework/storage/IGameDatabase.h"
#include "framework/storage/Version.h"

namespace Classes::Core::Storage {

// Entries in enumeration order, which is the order they are written and read back in. Keys are expected to be
// unique; reading a text that repeats a key keeps the first position and the last value.
using StringsDictionary = std::vector<std::pair<std::string, std::string>>;

class GameDatabaseExtensions {
public:
    // The 8 little-endian bytes of the value as standard Base64: always 12 characters.
    static void SetLong(IGameDatabase& database, std::string_view key, std::int64_t value);
    static std::int64_t GetLong(IGameDatabase& database, std::string_view key);  // -1 when missing

    // The long of DateTime::ToPacked; an empty date is the long -1.
    static void SetDate(IGameDatabase& database, std::string_view key, const std::optional<DateTime>& value);
    static std::optional<DateTime> GetDate(IGameDatabase& database, std::string_view key);

    static void SetVersion(IGameDatabase& database, std::string_view key, const Version& version);
    static std::optional<Version> GetVersion(IGameDatabase& database, std::string_view key);

    // "key=value;" per entry, unescaped, so keys hold neither "=" nor ";" and values no ";" (a value with "="
    // reads back cut at it); empty keys and values do not read back either. Such entries are still written,
    // with an error line.
    static void SetStringsDictionary(IGameDatabase& database, std::string_view key,
                                     const StringsDictionary& dictionary);
    // Nothing when the key is missing; an empty text is an empty dictionary.
    static std::optional<StringsDictionary> GetStringsDictionary(IGameDatabase& database,
                                                                 std::string_view key);

    // A flag is set while its key exists, whatever the key holds.
    static void AddFlag(IGameDatabase& database, std::string_view flag);
    static void RemoveFlag(IGameDatabase& database, std::string_view flag);
    static bool HasFlag(IGameDatabase& database, std::string_view flag);
};

}  // namespace Classes::Core::Storage
