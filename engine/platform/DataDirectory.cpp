/*
 * Works out the player's data directory and creates it, trying the override, then the environment,
 * then the account's home, and last a folder under the current directory. Nothing is cached, so a
 * new override counts from the next Path call, while paths handed out earlier stay as they were.
 * One mutex guards the override, which the whole process shares.
 */
#include "engine/platform/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct DataDirectoryState {
    std::mutex mutex;
    std::filesystem::path override;
};

DataDirectoryState& State() {
    // Built on first use, which C++ makes thread-safe, so calls during static initialisation work
    // too.
    static DataDirectoryState state;
    return state;
}

// The XDG base-directory rules: a variable that is unset, empty or relative is ignored.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An empty path means "not usable", and callers test for it to move on to the next choice.
    if (!value || !*value) return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path{};
}

std::filesystem::path HomeDirectory() {
    if (auto home = AbsoluteFromEnvironment("HOME"); !home.empty()) return home;
    // Started without HOME (some service managers): fall back to the account's entry.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return {};
}

std::filesystem::path Resolve(const std::filesystem::path& override) {
    if (!override.empty()) return override;
    if (auto xdg = AbsoluteFromEnvironment("XDG_DATA_HOME"); !xdg.empty()) return xdg / "tipsy";
    if (auto home = HomeDirectory(); !home.empty()) return home / ".local" / "share" / "tipsy";
    Log::Error("Data directory: neither XDG_DATA_HOME nor HOME is set; using ./tipsy-data");
    return std::filesystem::current_path() / "tipsy-data";
}

}  // namespace

std::filesystem::path DataDirectory::Path() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::filesystem::path path = Resolve(state.override);
    std::error_code ec;
    // The error_code form reports failure without throwing, and a directory that already exists is
    // no error.
    std::filesystem::create_directories(path, ec);
    if (ec) Log::Error("Data directory \"" + path.string() + "\" cannot be created: " + ec.message());
    return path;
}

void DataDirectory::SetOverride(std::filesystem::path path) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.override = std::move(path);
}

}  // namespace engine
