// Hands out the game's one database. It is made on first use and lives for the whole run; there is no setter,
// so every part of the game reads and writes the same store.
#pragma once

#include <memory>

#include "framework/storage/IGameDatabase.h"

namespace Classes::Core::Storage {

class GameDatabaseController {
public:
    static IGameDatabase& Database();

private:
    static std::unique_ptr<IGameDatabase> database;
};

}  // namespace Classes::Core::Storage
