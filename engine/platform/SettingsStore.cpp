#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The type column: what the value column holds.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a prepared statement when the call that uses it ends, so bound text may point at caller memory.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would store as NULL instead of "".
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
}

bool IsCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Quoted(const std::filesystem::path& file) {
    return "\"" + file.string() + "\"";
}

}  // namespace

// The open database and its prepared statements; replaced as a whole when the store is reopened.
struct SettingsStoreConnection {
    sqlite3* Db = nullptr;
    bool Persistent = false;
    Statement SetValue;
    Statement GetValue;
    Statement HasKey;
    Statement DeleteKey;
    Statement DeleteAll;
    Statement Keys;

    ~SettingsStoreConnection() {
        // Statements first: closing a connection with live statements would leave it open.
        SetValue.reset();
        GetValue.reset();
        HasKey.reset();
        DeleteKey.reset();
        DeleteAll.reset();
        Keys.reset();
        if (Db) sqlite3_close_v2(Db);
    }
};

namespace {

struct OpenResult {
    // The usable connection; or, for a corrupt file, the failed one, kept open until the file has been moved:
    // closing it first would let SQLite delete the log files that belong with it.
    std::unique_ptr<SettingsStoreConnection> Connection;
    bool Corrupt = false;  // the file exists but is no usable store: move it aside
    std::string Reason;
};

// Runs a statement that may return rows and collects the first column of each.
int Query(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (!rows) continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        rows->emplace_back(text ? text : "");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

OpenResult Unavailable(std::string reason) {
    return {nullptr, false, std::move(reason)};
}

OpenResult Corrupt(std::unique_ptr<SettingsStoreConnection> connection, std::string reason) {
    return {std::move(connection), true, std::move(reason)};
}

OpenResult Failed(std::unique_ptr<SettingsStoreConnection> connection, int rc, std::string_view step) {
    sqlite3* db = connection->Db;
    std::string reason = std::string(step) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (IsCorruption(rc)) return Corrupt(std::move(connection), std::move(reason));
    return Unavailable(std::move(reason));
}

// Checks an existing file before anything is written to it, so a file that is not ours is moved aside as it
// was.
OpenResult CheckExisting(std::unique_ptr<SettingsStoreConnection> connection) {
    sqlite3* db = connection->Db;
    std::vector<std::string> check;
    // The first statement reads the file header, so a file that is no database fails here.
    if (int rc = Query(db, "PRAGMA quick_check", &check); rc != SQLITE_OK) {
        return Failed(std::move(connection), rc, "quick check");
    }
    if (check.size() != 1 || check.front() != "ok") {
        return Corrupt(std::move(connection),
                       "quick check: " + (check.empty() ? std::string("no answer") : check.front()));
    }
    std::vector<std::string> columns;
    if (int rc = Query(db, "SELECT name FROM pragma_table_info('settings')", &columns); rc != SQLITE_OK) {
        return Failed(std::move(connection), rc, "reading the table");
    }
    if (!columns.empty() && columns != std::vector<std::string>{"key", "type", "value"}) {
        return Corrupt(std::move(connection), "its settings table is not a settings store's");
    }
    return {std::move(connection), false, {}};
}

OpenResult TryOpen(const std::filesystem::path& file) {
    const bool inMemory = file.empty();
    if (!inMemory && file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return Unavailable("creating its directory: " + ec.message());
    }

    auto connection = std::make_unique<SettingsStoreConnection>();
    connection->Persistent = !inMemory;
    const std::string name = inMemory ? ":memory:" : file.string();
    int rc =
        sqlite3_open_v2(name.c_str(), &connection->Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Failed(std::move(connection), rc, "open");
    sqlite3* db = connection->Db;
    sqlite3_extended_result_codes(db, 1);
    // Another instance of the game may hold the write lock for a moment.
    sqlite3_busy_timeout(db, 2000);

    if (!inMemory) {
        OpenResult checked = CheckExisting(std::move(connection));
        if (!checked.Connection || checked.Corrupt) return checked;
        connection = std::move(checked.Connection);

        std::vector<std::string> mode;
        if ((rc = Query(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) {
            return Failed(std::move(connection), rc, "journal mode");
        }
        if (mode.empty() || mode.front() != "wal") {
            Log::Warning("Settings store " + Quoted(file) + " cannot use write-ahead logging (journal mode " +
                         (mode.empty() ? std::string("unknown") : mode.front()) + ")");
        }
        // FULL syncs the log at every commit: a committed value survives power loss, not only a killed
        // process.
        if ((rc = Query(db, "PRAGMA synchronous=FULL", nullptr)) != SQLITE_OK) {
            return Failed(std::move(connection), rc, "synchronous");
        }
    }

    rc = Query(db,
               "CREATE TABLE IF NOT EXISTS settings ("
               "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
               nullptr);
    if (rc != SQLITE_OK) return Failed(std::move(connection), rc, "creating the table");

    struct Prepared {
        Statement* Target;
        const char* Sql;
    };
    const Prepared statements[] = {
        {&connection->SetValue,
         "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&connection->GetValue, "SELECT type, value FROM settings WHERE key = ?1"},
        {&connection->HasKey, "SELECT 1 FROM settings WHERE key = ?1"},
        {&connection->DeleteKey, "DELETE FROM settings WHERE key = ?1"},
        {&connection->DeleteAll, "DELETE FROM settings"},
        {&connection->Keys, "SELECT key FROM settings ORDER BY key"},
    };
    for (const auto& prepared : statements) {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v3(db, prepared.Sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        prepared.Target->reset(raw);
        if (rc != SQLITE_OK) return Failed(std::move(connection), rc, "preparing statements");
    }
    return {std::move(connection), false, {}};
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Moves a broken store and its log files out of the way, keeping them for a post-mortem. Returns the new name
// of the main file, or nothing with `error` set.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error) {
    namespace fs = std::filesystem;
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    fs::path moved = base;
    std::error_code ec;
    for (int n = 2; fs::exists(moved, ec); ++n) moved = base + "-" + std::to_string(n);

    fs::rename(file, moved, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = file.string() + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, moved.string() + suffix, ec);
        // A stale log left next to the fresh store would be replayed into it.
        if (ec && !fs::remove(side, ec)) {
            error = "moving " + side.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    return moved;
}

}  // namespace

SettingsStore& SettingsStore::Default() {
    static SettingsStore store{std::filesystem::path{}};
    return store;
}

void SettingsStore::SetDefaultPath(std::filesystem::path file) {
    Default().Open(std::move(file));
}

SettingsStore::SettingsStore(std::filesystem::path file) {
    Open(std::move(file));
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::Open(std::filesystem::path newFile) {
    std::lock_guard lock(mutex);
    ++revision;
    connection.reset();  // close before the file may be moved aside
    file = std::move(newFile);

    OpenResult result = TryOpen(file);
    if (result.Corrupt) {
        std::string moveError;
        auto moved = MoveAside(file, moveError);
        result.Connection.reset();
        if (moved) {
            Log::Error("Settings store " + Quoted(file) + " is unusable (" + result.Reason +
                       "); moved it to " + Quoted(*moved) + " and started a fresh one");
            result = TryOpen(file);
            if (result.Corrupt) result.Connection.reset();
        } else {
            result.Reason += "; moving it aside failed: " + moveError;
        }
    }
    if (!result.Connection && !file.empty()) {
        Log::Error("Settings store " + Quoted(file) + " cannot be opened (" + result.Reason +
                   "); settings are kept in memory for this run");
        result = TryOpen({});
    }
    if (!result.Connection) Log::Error("Settings store: no in-memory store either (" + result.Reason + ")");
    connection = std::move(result.Connection);
}

bool SettingsStore::IsPersistent() const {
    std::lock_guard lock(mutex);
    return connection && connection->Persistent;
}

namespace {

// Runs a statement that changes the table; in autocommit mode it is committed when step returns.
void RunWrite(sqlite3* db, sqlite3_stmt* statement, const std::filesystem::path& file,
              std::string_view action, std::string_view key = {}) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return;
    std::string what(action);
    if (!key.empty()) what += " \"" + std::string(key) + "\"";
    Log::Error("Settings store " + Quoted(file) + ": " + what + " failed (" + sqlite3_errmsg(db) + ")");
}

// Steps a lookup; true when it found a row. A failed read is logged and answered like a missing key, so the
// caller's default keeps the game going.
bool ReadRow(sqlite3* db, sqlite3_stmt* statement, const std::filesystem::path& file, std::string_view key) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        Log::Error("Settings store " + Quoted(file) + ": reading \"" + std::string(key) + "\" failed (" +
                   sqlite3_errmsg(db) + ")");
    }
    return false;
}

}  // namespace

// One committed row: the key, its value's type, and the value bound by `bindValue` as parameter 3.
template <class BindValue>
void SettingsStore::Write(std::string_view key, int type, BindValue bindValue) {
    std::lock_guard lock(mutex);
    if (!connection) return;
    sqlite3_stmt* s = connection->SetValue.get();
    StatementUse use(s);
    BindText(s, 1, key);
    sqlite3_bind_int(s, 2, type);
    bindValue(s);
    ++revision;
    RunWrite(connection->Db, s, file, "writing", key);
}

void SettingsStore::SetInt(std::string_view key, std::int32_t value) {
    Write(key, static_cast<int>(ValueType::Int),
          [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    // SQLite turns NaN into NULL; GetFloat reads a NULL float back as NaN.
    Write(key, static_cast<int>(ValueType::Float),
          [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, static_cast<int>(ValueType::String), [value](sqlite3_stmt* s) { BindText(s, 3, value); });
}

// The key's row, handed to `readValue` with its stored type; the default when the key is missing.
template <class T, class ReadValue>
T SettingsStore::Read(std::string_view key, T defaultValue, ReadValue readValue) const {
    std::lock_guard lock(mutex);
    if (!connection) return defaultValue;
    sqlite3_stmt* s = connection->GetValue.get();
    StatementUse use(s);
    BindText(s, 1, key);
    if (!ReadRow(connection->Db, s, file, key)) return defaultValue;
    return readValue(s, static_cast<ValueType>(sqlite3_column_int(s, 0)));
}

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return Read(key, defaultValue, [defaultValue](sqlite3_stmt* s, ValueType type) -> std::int32_t {
        switch (type) {
            case ValueType::Int:
                return static_cast<std::int32_t>(sqlite3_column_int64(s, 1));
            case ValueType::Float: {
                const double value = sqlite3_column_double(s, 1);
                if (sqlite3_column_type(s, 1) == SQLITE_NULL || !std::isfinite(value)) return defaultValue;
                const double truncated = std::trunc(value);
                if (truncated < std::numeric_limits<std::int32_t>::min() ||
                    truncated > std::numeric_limits<std::int32_t>::max()) {
                    return defaultValue;
                }
                return static_cast<std::int32_t>(truncated);
            }
            case ValueType::String:
                break;
        }
        return defaultValue;
    });
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    return Read(key, defaultValue, [defaultValue](sqlite3_stmt* s, ValueType type) -> float {
        switch (type) {
            case ValueType::Int:
                return static_cast<float>(sqlite3_column_int64(s, 1));
            case ValueType::Float:
                if (sqlite3_column_type(s, 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
                return static_cast<float>(sqlite3_column_double(s, 1));
            case ValueType::String:
                break;
        }
        return defaultValue;
    });
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return Read(key, std::string(defaultValue), [defaultValue](sqlite3_stmt* s, ValueType type) {
        if (type != ValueType::String) return std::string(defaultValue);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const int size = sqlite3_column_bytes(s, 1);
        return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
    });
}

bool SettingsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex);
    if (!connection) return false;
    sqlite3_stmt* s = connection->HasKey.get();
    StatementUse use(s);
    BindText(s, 1, key);
    return ReadRow(connection->Db, s, file, key);
}

void SettingsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex);
    if (!connection) return;
    sqlite3_stmt* s = connection->DeleteKey.get();
    StatementUse use(s);
    BindText(s, 1, key);
    ++revision;
    RunWrite(connection->Db, s, file, "deleting", key);
}

void SettingsStore::DeleteAll() {
    std::lock_guard lock(mutex);
    if (!connection) return;
    sqlite3_stmt* s = connection->DeleteAll.get();
    StatementUse use(s);
    ++revision;
    RunWrite(connection->Db, s, file, "deleting all keys");
}

std::vector<std::string> SettingsStore::Keys() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> keys;
    if (!connection) return keys;
    sqlite3_stmt* s = connection->Keys.get();
    StatementUse use(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        keys.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    }
    return keys;
}

}  // namespace engine
