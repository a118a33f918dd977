// The engine's key-value settings store: int, float and string values per key in one SQLite table.
// Every write is committed (and synced) before the call returns, so a killed process loses nothing it was
// told was written. A store that cannot be opened or is corrupt is moved aside and replaced by a fresh one.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SettingsStoreConnection;

// Reading a key written with another type:
//  - an int read with GetFloat gives the float nearest to it;
//  - a float read with GetInt gives it truncated toward zero, or the default if it is NaN or out of the
//  32-bit
//    range;
//  - numbers and strings never convert into each other: GetString of a number and GetInt/GetFloat of a string
//    give the default.
// Writing a key with another type replaces the old value and its type.
class SettingsStore {
public:
    // The process's store. Until SetDefaultPath is called it keeps values in memory only (and logs nothing),
    // so nothing that runs before the game has chosen its data directory, and no test, touches a user's
    // files.
    static SettingsStore& Default();
    // Opens `file` as the default store, replacing the one in use; references to Default() stay valid.
    // An empty path makes the default store in-memory again.
    static void SetDefaultPath(std::filesystem::path file);

    // Opens or creates the store in `file` (its directory is created when missing). An empty path gives a
    // store kept in memory.
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    void SetInt(std::string_view key, std::int32_t value);
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    bool HasKey(std::string_view key) const;  // of any type
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::vector<std::string> Keys() const;  // in byte order of the keys

    // The file the store was asked to use (empty for an in-memory store).
    const std::filesystem::path& File() const { return file; }
    // False when the values live in memory only: asked for, or the file could not be used.
    bool IsPersistent() const;

    // A count of the changes made to any store of the process (writes, deletions, reopening): while it
    // stays the same no stored value has changed, so a reader may keep what it read before.
    static std::uint64_t Revision() { return revision.load(std::memory_order_relaxed); }

private:
    void Open(std::filesystem::path newFile);
    template <class BindValue>
    void Write(std::string_view key, int type, BindValue bindValue);
    template <class T, class ReadValue>
    T Read(std::string_view key, T defaultValue, ReadValue readValue) const;

    std::filesystem::path file;
    std::unique_ptr<SettingsStoreConnection> connection;
    // All access is expected on the main thread; the lock only keeps SetDefaultPath from pulling the
    // connection out from under a stray caller on another thread.
    mutable std::mutex mutex;
    static inline std::atomic<std::uint64_t> revision{1};
};

}  // namespace engine
