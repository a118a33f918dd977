/*
 * Turns longs, dates, versions and string dictionaries into text that IGameDatabase::SetString can
 * hold, and parses that text back. Dates go through the long functions, so both share one Base64
 * form and the long -1 doubles as the empty date. The readers check ContainsKey first, because
 * GetString alone cannot tell a missing key from an empty string. Flags bypass the encodings and
 * depend only on whether a key exists.
 */
#include "framework/storage/GameDatabaseExtensions.h"

#include <algorithm>
#include <array>

#include "engine/core/Base64.h"
#include "engine/core/Log.h"

namespace Classes::Core::Storage {
namespace {

void LogBadValue(std::string_view key, std::string_view expected, std::string_view text) {
    engine::Log::Error("Game database: \"" + std::string(key) + "\" does not hold " + std::string(expected) +
                       " (found \"" + std::string(text) + "\"); reading it as missing");
}

// Splits at every separator, dropping empty pieces.
std::vector<std::string_view> SplitNonEmpty(std::string_view text, char separator) {
    // The pieces are views into text, so the caller's string must outlive them.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // When no separator is left, end becomes the size and start moves one past it, which ends the
    // loop; "a;;b;" gives "a" and "b".
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// Mirrors what GetStringsDictionary can recover: the entry "a=b=c;" comes back as a = "b", and
// "a=;" has a single part and is skipped.
bool ReadsBack(const std::string& key, const std::string& value) {
    return !key.empty() && !value.empty() && key.find_first_of("=;") == std::string::npos &&
           value.find_first_of("=;") == std::string::npos;
}

}  // namespace

void GameDatabaseExtensions::SetLong(IGameDatabase& database, std::string_view key, std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    std::array<std::uint8_t, 8> bytes{};
    // Lowest byte first, whatever the machine's byte order: the value 1 gives 01 followed by seven
    // zero bytes, stored as "AQAAAAAAAAA=".
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    database.SetString(key, engine::Base64::Encode(bytes));
}

// A stored -1 cannot be told from a missing or undecodable value by the result alone.
std::int64_t GameDatabaseExtensions::GetLong(IGameDatabase& database, std::string_view key) {
    if (!database.ContainsKey(key)) return -1;
    const std::string text = database.GetString(key);
    const auto bytes = engine::Base64::Decode(text);
    if (!bytes || bytes->size() != 8) {
        LogBadValue(key, "a long (Base64 of 8 bytes)", text);
        return -1;
    }
    std::uint64_t bits = 0;
    // Each byte is widened before the shift, since a byte promoted to int could not be shifted by
    // 32 or more.
    for (std::size_t i = 0; i < 8; ++i) bits |= std::uint64_t{(*bytes)[i]} << (8 * i);
    return static_cast<std::int64_t>(bits);
}

void GameDatabaseExtensions::SetDate(IGameDatabase& database, std::string_view key,
                                     const std::optional<DateTime>& value) {
    SetLong(database, key, value ? value->ToPacked() : -1);
}

std::optional<DateTime> GameDatabaseExtensions::GetDate(IGameDatabase& database, std::string_view key) {
    if (!database.ContainsKey(key)) return std::nullopt;
    const std::int64_t packed = GetLong(database, key);
    // Covers a stored empty date and text that GetLong has already logged. No real date packs to
    // -1, which has both kind bits set.
    if (packed == -1) return std::nullopt;
    auto date = DateTime::FromPacked(packed);
    // Reads the text again so the log shows what is stored, not the decoded number.
    if (!date) LogBadValue(key, "a packed date", database.GetString(key));
    return date;
}

void GameDatabaseExtensions::SetVersion(IGameDatabase& database, std::string_view key,
                                        const Version& version) {
    database.SetString(key, version.ToString());
}

std::optional<Version> GameDatabaseExtensions::GetVersion(IGameDatabase& database, std::string_view key) {
    if (!database.ContainsKey(key)) return std::nullopt;
    const std::string text = database.GetString(key);
    auto version = Version::Parse(text);
    if (!version) LogBadValue(key, "a version (major.minor[.build[.revision]])", text);
    return version;
}

void GameDatabaseExtensions::SetStringsDictionary(IGameDatabase& database, std::string_view key,
                                                  const StringsDictionary& dictionary) {
    std::string text;
    for (const auto& [entryKey, entryValue] : dictionary) {
        if (!ReadsBack(entryKey, entryValue)) {
            engine::Log::Error("Game database: strings dictionary \"" + std::string(key) + "\": entry \"" +
                               entryKey + "\" = \"" + entryValue +
                               "\" will not read back as written (keys and values must be non-empty and "
                               "hold no '=' or ';')");
        }
        // Each entry ends in ';', the last one included; the empty piece after it is dropped on
        // reading.
        text += entryKey;
        text += '=';
        text += entryValue;
        text += ';';
    }
    database.SetString(key, text);
}

std::optional<StringsDictionary> GameDatabaseExtensions::GetStringsDictionary(IGameDatabase& database,
                                                                              std::string_view key) {
    if (!database.ContainsKey(key)) return std::nullopt;
    StringsDictionary dictionary;
    const std::string text = database.GetString(key);
    for (std::string_view piece : SplitNonEmpty(text, ';')) {
        const auto parts = SplitNonEmpty(piece, '=');
        if (parts.size() < 2) {
            engine::Log::Error("Game database: strings dictionary \"" + std::string(key) + "\": entry \"" +
                               std::string(piece) + "\" has no key=value; skipped");
            continue;
        }
        // A linear search keeps the entries in text order: "a=1;b=2;a=3;" gives a = "3", then b =
        // "2".
        auto existing = std::find_if(dictionary.begin(), dictionary.end(),
                                     [&](const auto& entry) { return entry.first == parts[0]; });
        if (existing != dictionary.end()) {
            existing->second = std::string(parts[1]);
        } else {
            dictionary.emplace_back(std::string(parts[0]), std::string(parts[1]));
        }
    }
    return dictionary;
}

void GameDatabaseExtensions::AddFlag(IGameDatabase& database, std::string_view flag) {
    database.SetBool(flag, true);
}

void GameDatabaseExtensions::RemoveFlag(IGameDatabase& database, std::string_view flag) {
    // Deletes the key instead of storing false, because HasFlag would count a stored false as set.
    database.RemoveKey(flag);
}

bool GameDatabaseExtensions::HasFlag(IGameDatabase& database, std::string_view flag) {
    return database.ContainsKey(flag);
}

}  // namespace Classes::Core::Storage
