// A store file that is corrupt, or not ours, is moved aside and replaced; a place where no store can be made
// falls back to memory. Both say so in an error line.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

using tipsy::test::TempDirectory;

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The {} is a default iterator, which stands for the end of the stream. A file that cannot be
    // opened gives an empty string and no error.
    return {std::istreambuf_iterator<char>(in), {}};
}

// Binary mode keeps the bytes exact, and the stream closes on return, so the store opened next
// sees the complete file.
void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string RandomBytes(std::size_t size, unsigned seed) {
    // The output of mt19937 is fixed by the C++ standard, so a given seed yields the same bytes in
    // each run and a failure can be repeated.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (auto& b : bytes) b = static_cast<char>(random());
    return bytes;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves this function only, and
// the caller carries on.
void RawSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Ways a file at the store's path can be unusable. Each writes the file and returns its bytes.
struct BrokenStore {
    const char* Name;
    // A plain function pointer is enough, since the lambdas below capture nothing. The returned
    // bytes are later compared with the file that was moved aside.
    std::string (*Make)(const std::filesystem::path& file);
};

const BrokenStore BrokenStores[] = {
    {"random bytes with stale log files",
     [](const std::filesystem::path& file) {
         // SQLite keeps its write-ahead log and shared memory in files named after the database.
         // They have to leave with the broken file, or they would lie beside the new database of
         // the same name.
         WriteFile(file.string() + "-wal", RandomBytes(3000, 2));
         WriteFile(file.string() + "-shm", RandomBytes(32768, 3));
         const std::string bytes = RandomBytes(8192, 1);
         WriteFile(file, bytes);
         return bytes;
     }},
    {"text file",
     [](const std::filesystem::path& file) {
         std::string bytes;
         for (int i = 0; i < 100; ++i) bytes += "this is not a settings database\n";
         WriteFile(file, bytes);
         return bytes;
     }},
    {"database header followed by garbage",
     [](const std::filesystem::path& file) {
         // The literal has 15 characters, and the length of 16 takes in its terminating zero,
         // which is part of SQLite's header string. With 4080 random bytes that makes a file of
         // 4096.
         const std::string bytes = std::string("SQLite format 3", 16) + RandomBytes(4080, 4);
         WriteFile(file, bytes);
         return bytes;
     }},
    {"store with damaged pages",
     [](const std::filesystem::path& file) {
         {
             // The inner block closes the store before its file is read and altered as raw bytes.
             SettingsStore store(file);
             // 400 values of 300 bytes come to 120000 bytes, well beyond the 12 * 4096 = 49152 up
             // to which the file is damaged below.
             for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'v'));
         }
         std::string bytes = ReadFile(file);
         EXPECT_GT(bytes.size(), 12u * 4096u);
         // The first 4096 bytes stay as they were, so the header is still valid and the damage
         // lies only in what follows. From there on every third byte is overwritten.
         for (std::size_t at = 4096; at < 12 * 4096 && at < bytes.size(); at += 3) bytes[at] = '\x5A';
         WriteFile(file, bytes);
         return bytes;
     }},
    {"another program's database",
     [](const std::filesystem::path& file) {
         // SQLite opens this file without complaint. Only what it contains shows that it belongs
         // to someone else.
         RawSql(file, "CREATE TABLE settings (name TEXT); INSERT INTO settings VALUES ('theirs');");
         return ReadFile(file);
     }},
};

// The path between `moved it to "` and the next quote of the error line.
std::filesystem::path MovedPath(const std::string& line) {
    // From `moved it to "/a/b" and more` this takes /a/b. Without the marker the result is an
    // empty path, which the caller checks for. Without a closing quote the length becomes huge and
    // substr stops at the end of the line.
    const std::string marker = "moved it to \"";
    const auto start = line.find(marker);
    if (start == std::string::npos) return {};
    const auto from = start + marker.size();
    return line.substr(from, line.find('"', from) - from);
}

class SettingsStoreRecovery : public testing::TestWithParam<BrokenStore> {
protected:
    TempDirectory dir;
    // Initialized from dir, so dir has to be declared before it.
    std::filesystem::path file = dir / "settings.db";
};

TEST_P(SettingsStoreRecovery, UnusableFileIsMovedAsideAndReplaced) {
    // The broken file is made before the log capture starts, since one of the makers opens a store
    // of its own and its log lines must not count.
    const std::string original = GetParam().Make(file);
    // Noted before the store opens, because the new store may create a "-wal" file at the same
    // path.
    const bool hadWal = std::filesystem::exists(file.string() + "-wal");

    LogCapture log;
    {
        SettingsStore store(file);
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"" + file.string() + "\""), std::string::npos) << errors[0];
        const auto moved = MovedPath(errors[0]);
        ASSERT_FALSE(moved.empty()) << errors[0];
        // rfind with position 0 tests the prefix: the moved file stays in the same directory and
        // keeps its old name in front.
        EXPECT_EQ(moved.string().rfind(file.string() + ".corrupt-", 0), 0u) << moved;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing thousands of binary bytes.
        EXPECT_TRUE(ReadFile(moved) == original) << "the moved file is kept as it was";
        if (hadWal) {
            EXPECT_TRUE(std::filesystem::exists(moved.string() + "-wal"));
        }

        ASSERT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.Keys().empty());
        // Written to the replacement and read back by a second store after this one has closed,
        // which shows that the new file is usable on disk and not just in memory.
        store.SetInt("CurrentLevel", 3);
    }
    log.Clear();
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("CurrentLevel"), 3);
    EXPECT_TRUE(log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Broken, SettingsStoreRecovery, testing::ValuesIn(BrokenStores),
                         [](const testing::TestParamInfo<BrokenStore>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "text file" becomes "text_file". The cast below matters
                             // because isalnum is undefined for negative char values.
                             std::string name = info.param.Name;
                             for (auto& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(SettingsStoreRecoveryNames, EachBrokenFileKeepsItsOwnName) {
    TempDirectory dir;
    const auto file = dir / "settings.db";
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        // This overwrites the good store that the previous round left at the same path, so each
        // round has a new broken file to move.
        WriteFile(file, "broken " + std::to_string(i));
        SettingsStore store(file);
    }
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    // The three moves follow each other within moments. Reading back "broken 0", "broken 1" and
    // "broken 2" shows that no later file took the name of an earlier one.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadFile(MovedPath(errors[i])), "broken " + std::to_string(i));
}

TEST(SettingsStoreFallback, NoPlaceForAStoreKeepsSettingsInMemory) {
    TempDirectory dir;
    WriteFile(dir / "blocker", "a file where a directory should be");
    // The first path has a regular file where its parent directory should be; the second is itself
    // a directory.
    const std::filesystem::path unusable[] = {dir / "blocker" / "settings.db", dir.Path()};
    for (const auto& file : unusable) {
        LogCapture log;
        SettingsStore store(file);
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << file;
        EXPECT_NE(errors[0].find("\"" + file.string() + "\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("kept in memory"), std::string::npos) << errors[0];
        EXPECT_FALSE(store.IsPersistent());
        // The store still works for as long as it lives, although nothing reaches the disk.
        store.SetInt("k", 8);
        EXPECT_EQ(store.GetInt("k"), 8);
    }
    // Neither a directory nor a file that merely cannot be opened is moved aside.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "blocker"));
    // The iteration would throw if the directory itself had been moved, as it is one of the
    // unusable paths.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
}

TEST(SettingsStoreFallback, DefaultStoreFallsBackToo) {
    TempDirectory dir;
    WriteFile(dir / "blocker", "");
    LogCapture log;
    SettingsStore::SetDefaultPath(dir / "blocker" / "settings.db");
    // The error is already there before Default() is called, so SetDefaultPath opens the store at
    // once.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    SettingsStore::Default().SetString("k", "v");
    // The value set through one call of Default() is found by the next, so both calls reach the
    // same store in memory.
    EXPECT_EQ(SettingsStore::Default().GetString("k"), "v");
    // The default store is shared by the whole process, so the unusable path must not stay in
    // place for later tests.
    SettingsStore::SetDefaultPath({});
}

}  // namespace
}  // namespace engine
