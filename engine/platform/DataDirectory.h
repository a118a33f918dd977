// Where the player's data lives (settings database, event log, caches): the --data-dir override, else
// $XDG_DATA_HOME/tipsy, else $HOME/.local/share/tipsy. The directory is created when asked for.
#pragma once

#include <filesystem>

namespace engine {

class DataDirectory {
public:
    // The data directory, created if missing. A directory that cannot be created is logged as an error and
    // still returned, so callers fail (and log) on their own files instead of writing somewhere unexpected.
    static std::filesystem::path Path();
    // Uses `path` instead of the XDG location; an empty path removes the override.
    static void SetOverride(std::filesystem::path path);
};

}  // namespace engine
