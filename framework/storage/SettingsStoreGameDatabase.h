// The game database over the engine's settings store (engine::SettingsStore::Default()). It has no state of
// its own; booleans are stored as the integers 1 and 0.
#pragma once

#include "framework/storage/IGameDatabase.h"

namespace Classes::Core::Storage {

class SettingsStoreGameDatabase : public IGameDatabase {
public:
    void SetFloat(std::string_view key, float value) override;
    float GetFloat(std::string_view key) override;
    void SetBool(std::string_view key, bool value) override;
    // True only when the key holds a non-zero integer.
    bool GetBool(std::string_view key) override;
    void SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key) override;
    void SetInt(std::string_view key, std::int32_t value) override;
    std::int32_t GetInt(std::string_view key) override;
    bool ContainsKey(std::string_view key) override;
    void RemoveKey(std::string_view key) override;
    std::uint64_t Revision() override;
};

}  // namespace Classes::Core::Storage
