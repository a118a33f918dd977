// An in-memory IGameDatabase for tests that counts every call, to show when a wrapper reads or writes.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "framework/storage/IGameDatabase.h"

namespace Classes::Core::Storage::Testing {

class CountingGameDatabase : public IGameDatabase {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    std::map<std::string, Value, std::less<>> Values;
    int Reads = 0;    // Get* calls
    int Writes = 0;   // Set* and RemoveKey calls
    int Lookups = 0;  // ContainsKey calls

    CountingGameDatabase() { ++changes; }

    int Calls() const { return Reads + Writes + Lookups; }

    void SetFloat(std::string_view key, float value) override { Put(key, value); }
    float GetFloat(std::string_view key) override { return Get<float>(key, 0.f); }
    void SetBool(std::string_view key, bool value) override { Put(key, std::int32_t{value ? 1 : 0}); }
    bool GetBool(std::string_view key) override { return Get<std::int32_t>(key, 0) != 0; }
    void SetString(std::string_view key, std::string_view value) override { Put(key, std::string(value)); }
    std::string GetString(std::string_view key) override { return Get<std::string>(key, ""); }
    void SetInt(std::string_view key, std::int32_t value) override { Put(key, value); }
    std::int32_t GetInt(std::string_view key) override { return Get<std::int32_t>(key, 0); }
    bool ContainsKey(std::string_view key) override {
        ++Lookups;
        return Values.find(key) != Values.end();
    }
    std::uint64_t Revision() override { return changes; }
    void RemoveKey(std::string_view key) override {
        ++Writes;
        ++changes;
        if (auto it = Values.find(key); it != Values.end()) Values.erase(it);
    }

    // What the key holds as text, for checking encodings without counting.
    std::string Text(std::string_view key) const {
        auto it = Values.find(key);
        return it != Values.end() && std::holds_alternative<std::string>(it->second)
                   ? std::get<std::string>(it->second)
                   : "<no string>";
    }

private:
    // Shared by every instance, so a new one never repeats a number an earlier one at its address gave.
    static inline std::uint64_t changes = 0;

    void Put(std::string_view key, Value value) {
        ++Writes;
        ++changes;
        Values.insert_or_assign(std::string(key), std::move(value));
    }
    template <typename T>
    T Get(std::string_view key, T absent) {
        ++Reads;
        auto it = Values.find(key);
        if (it == Values.end() || !std::holds_alternative<T>(it->second)) return absent;
        return std::get<T>(it->second);
    }
};

}  // namespace Classes::Core::Storage::Testing
