// The game's one view of persistent storage: a flat store of floats, booleans, strings and integers by key.
// Reached through GameDatabaseController::Database(); each owner of a key names it itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Classes::Core::Storage {

class IGameDatabase {
public:
    virtual ~IGameDatabase() = default;

    // Getters of a missing key give 0, 0.0, false or the empty string.
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual float GetFloat(std::string_view key) = 0;
    virtual void SetBool(std::string_view key, bool value) = 0;
    virtual bool GetBool(std::string_view key) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual std::string GetString(std::string_view key) = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual std::int32_t GetInt(std::string_view key) = 0;
    virtual bool ContainsKey(std::string_view key) = 0;
    virtual void RemoveKey(std::string_view key) = 0;
    // Changes whenever a stored value may have changed; while it stays the same, values read before still
    // stand. Different stores never share a number.
    virtual std::uint64_t Revision() = 0;
};

}  // namespace Classes::Core::Storage
