/*
 * Later reads come from cachedValue; the database is reached for the first read, each write and
 * HasValueInDatabase.
 */
#include "framework/storage/PersistentInt.h"

#include <utility>

#include "framework/storage/GameDatabaseController.h"

namespace Classes::Core::Storage {

PersistentInt::PersistentInt(std::string storageId, std::int32_t defaultValue, IGameDatabase* database)
    : StorageId(std::move(storageId)), DefaultValue(defaultValue), database(database) {}

IGameDatabase& PersistentInt::Database() const {
    // A database passed in is kept as a raw pointer and must outlive this object. Otherwise the
    // shared one is looked up on each call, which creates it if this is its first use.
    return database ? *database : GameDatabaseController::Database();
}

bool PersistentInt::HasValueInDatabase() const {
    return Database().ContainsKey(StorageId);
}

std::int32_t PersistentInt::Value() {
    if (cachedValue) return *cachedValue;
    IGameDatabase& db = Database();
    if (!db.ContainsKey(StorageId)) db.SetInt(StorageId, DefaultValue);
    cachedValue = db.GetInt(StorageId);
    return *cachedValue;
}

void PersistentInt::Value(std::int32_t value) {
    cachedValue = value;
    Database().SetInt(StorageId, value);
}

}  // namespace Classes::Core::Storage
