// PersistentInt and PersistentBool: the default is written on the first read of a missing key, and the cache
// answers every later read without the database.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "framework/storage/PersistentBool.h"
#include "framework/storage/PersistentInt.h"
#include "tests/framework/storage/CountingGameDatabase.h"
#include "tests/support/TempDirectory.h"

namespace Classes::Core::Storage {
namespace {

using Testing::CountingGameDatabase;

// Follows the two wrappers from an untouched database through first read, cached reads and writes,
// using call counts as evidence. On its first read a wrapper looks the key up, writes the default
// if there is none, reads the value and keeps it. From then on reads stay in the wrapper, while a
// write goes to the database at once and renews the cache. Tests note the counts before the step
// they examine, because their own setup and HasValueInDatabase() call the database too.
TEST(PersistentInt, FreshInstallWritesTheDefaultOnFirstRead) {
    CountingGameDatabase db;
    PersistentInt level("CurrentLevel", 0, &db);
    EXPECT_EQ(db.Calls(), 0) << "constructing touches no storage";
    EXPECT_FALSE(level.HasCachedValue());
    EXPECT_FALSE(level.HasValueInDatabase());

    EXPECT_EQ(level.Value(), 0);
    EXPECT_TRUE(level.HasValueInDatabase());
    EXPECT_TRUE(level.HasCachedValue());
    ASSERT_TRUE(db.Values.count("CurrentLevel"));
    EXPECT_EQ(std::get<std::int32_t>(db.Values["CurrentLevel"]), 0);
}

TEST(PersistentInt, StoredValueWinsOverTheDefault) {
    CountingGameDatabase db;
    db.SetInt("CurrentLevel", 9);
    // Storing the 9 was itself a write. Resetting the count leaves only what the wrapper does.
    db.Writes = 0;
    PersistentInt level("CurrentLevel", 2, &db);
    EXPECT_EQ(level.Value(), 9);
    EXPECT_EQ(db.Writes, 0);
}

TEST(PersistentInt, SetValueWritesAtOnceAndLaterReadsUseTheCache) {
    CountingGameDatabase db;
    PersistentInt level("CurrentLevel", 0, &db);
    level.SetValue(5);
    EXPECT_EQ(db.Writes, 1);
    EXPECT_EQ(std::get<std::int32_t>(db.Values["CurrentLevel"]), 5);

    const int before = db.Calls();
    EXPECT_EQ(level.Value(), 5);
    EXPECT_EQ(level.Value(), 5);
    EXPECT_EQ(db.Calls(), before) << "reads after a write come from the cache";

    // Value() with an argument is a setter like SetValue(), not a read with a default.
    level.Value(6);
    EXPECT_EQ(std::get<std::int32_t>(db.Values["CurrentLevel"]), 6);
}

TEST(PersistentInt, FirstReadCostsOneLookupOneWriteOneReadThenNothing) {
    CountingGameDatabase db;
    PersistentInt level("CurrentLevel", 3, &db);
    EXPECT_EQ(level.Value(), 3);
    // The missing key costs a lookup, the default is written, and the value is then read back:
    // three calls. The second read adds none, so the total stays 3.
    EXPECT_EQ(db.Lookups, 1);
    EXPECT_EQ(db.Writes, 1);
    EXPECT_EQ(db.Reads, 1);
    EXPECT_EQ(level.Value(), 3);
    EXPECT_EQ(db.Calls(), 3);
}

TEST(PersistentInt, ChangesBehindTheWrappersBackAreNotSeen) {
    CountingGameDatabase db;
    PersistentInt level("CurrentLevel", 0, &db);
    level.Value(4);
    // Removes the key directly, so the wrapper is not told and keeps the 4.
    db.RemoveKey("CurrentLevel");
    EXPECT_FALSE(level.HasValueInDatabase());  // asks the database, not the cache
    EXPECT_EQ(level.Value(), 4);
    EXPECT_FALSE(level.HasValueInDatabase()) << "reading a cached value writes nothing";
    // Setting the value already cached still writes. This brings the removed key back; a shortcut
    // for equal values would leave it missing.
    level.Value(4);
    EXPECT_TRUE(level.HasValueInDatabase());
}

TEST(PersistentBool, MissingKeyWritesTheDefaultAndStoredIntegersReadAsBooleans) {
    CountingGameDatabase db;
    PersistentBool taptic("IsTapticEnabled", true, &db);
    EXPECT_EQ(db.Calls(), 0);
    EXPECT_TRUE(taptic.Value());
    EXPECT_EQ(std::get<std::int32_t>(db.Values["IsTapticEnabled"]), 1);

    // Booleans are stored as integers, and a number other than zero, such as 7, reads as true.
    db.SetInt("Odd", 7);
    PersistentBool odd("Odd", false, &db);
    EXPECT_TRUE(odd.Value());

    PersistentBool muted("Muted", false, &db);
    muted.Value(true);
    const int before = db.Calls();
    EXPECT_TRUE(muted.Value());
    EXPECT_EQ(db.Calls(), before);
    muted.SetValue(false);
    EXPECT_EQ(std::get<std::int32_t>(db.Values["Muted"]), 0);
    EXPECT_FALSE(muted.Value());
}

// Without an injected database the wrappers go through GameDatabaseController to the default settings store.
TEST(PersistentInt, WithoutADatabaseItUsesTheGamesStore) {
    // Declared first and so destroyed last, after the store opened on its file below.
    tipsy::test::TempDirectory dir;
    engine::SettingsStore::SetDefaultPath(dir / "settings.db");
    {
        PersistentInt level("CurrentLevel", 0);
        EXPECT_EQ(level.Value(), 0);
        PersistentBool taptic("IsTapticEnabled", true);
        EXPECT_TRUE(taptic.Value());
        // A second wrapper on the same key has its own cache: it writes 7 while `level` still
        // holds 0.
        PersistentInt other("CurrentLevel", 0);
        other.Value(7);
    }
    engine::SettingsStore::SetDefaultPath({});
    // Reads through a store of its own, so the values come from the file and not from a wrapper's
    // cache. The fallback -1 would reveal a key that was not saved.
    engine::SettingsStore onDisk(dir / "settings.db");
    EXPECT_EQ(onDisk.GetInt("CurrentLevel", -1), 7);
    EXPECT_EQ(onDisk.GetInt("IsTapticEnabled", -1), 1);
}

}  // namespace
}  // namespace Classes::Core::Storage
