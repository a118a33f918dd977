/*
 * Ties one boolean setting to its database key and keeps a copy after the first read or write, so
 * later reads skip the database. Both Value overloads fill that copy; HasValueInDatabase looks
 * past it at the store.
 */
#include "framework/storage/PersistentBool.h"

#include <utility>

#include "framework/storage/GameDatabaseController.h"

namespace Classes::Core::Storage {

PersistentBool::PersistentBool(std::string storageId, bool defaultValue, IGameDatabase* database)
    : StorageId(std::move(storageId)), DefaultValue(defaultValue), database(database) {}

IGameDatabase& PersistentBool::Database() const {
    return database ? *database : GameDatabaseController::Database();
}

bool PersistentBool::HasValueInDatabase() const {
    return Database().ContainsKey(StorageId);
}

bool PersistentBool::Value() {
    if (cachedValue) return *cachedValue;
    IGameDatabase& db = Database();
    // Storing the default makes the key exist, so HasValueInDatabase is true afterwards.
    if (!db.ContainsKey(StorageId)) db.SetBool(StorageId, DefaultValue);
    cachedValue = db.GetBool(StorageId);
    return *cachedValue;
}

void PersistentBool::Value(bool value) {
    cachedValue = value;
    Database().SetBool(StorageId, value);
}

}  // namespace Classes::Core::Storage
