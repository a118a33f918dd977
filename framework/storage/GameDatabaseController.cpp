/*
 * The first call constructs the SettingsStoreGameDatabase that backs the whole game; later calls
 * return the same object by reference.
 */
#include "framework/storage/GameDatabaseController.h"

#include "framework/storage/SettingsStoreGameDatabase.h"

namespace Classes::Core::Storage {

std::unique_ptr<IGameDatabase> GameDatabaseController::database;

IGameDatabase& GameDatabaseController::Database() {
    if (!database) database = std::make_unique<SettingsStoreGameDatabase>();
    return *database;
}

}  // namespace Classes::Core::Storage
