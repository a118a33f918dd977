// An integer bound to one database key with a default, cached after its first read or write. Reading a key
// that is missing writes the default, so the value a player first saw is the one kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/storage/IGameDatabase.h"

namespace Classes::Core::Storage {

class PersistentInt {
public:
    // Touches no storage. `database` is for tests; without it the wrapper uses
    // GameDatabaseController::Database(), looked up only when the value is first needed.
    PersistentInt(std::string storageId, std::int32_t defaultValue, IGameDatabase* database = nullptr);

    std::string StorageId;
    std::int32_t DefaultValue;

    // Asks the database every time; the cache is not consulted.
    bool HasValueInDatabase() const;
    bool HasCachedValue() const { return cachedValue.has_value(); }

    // The cached value; on the first read, the stored one (the default is written first when the key is
    // missing). The cache is never refreshed, so changes made to the key behind the wrapper's back are not
    // seen.
    std::int32_t Value();
    // Caches and writes at once.
    void Value(std::int32_t value);
    void SetValue(std::int32_t value) { Value(value); }

private:
    IGameDatabase& Database() const;

    std::optional<std::int32_t> cachedValue;
    IGameDatabase* database;
};

}  // namespace Classes::Core::Storage
