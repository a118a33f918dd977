// The settings store's values, types, keys and the default store.
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

using tipsy::test::TempDirectory;

// Exercises the store through real files in a temporary directory: a test writes through one
// SettingsStore, lets it go out of scope, then reads the same path through a second one to prove
// that the data reached the disk. Every fixture test gets its own directory and log capture, and
// TearDown turns an error line into a failure even when the values read back correctly. The
// default store is process-wide state, so the fixture test that moves it also puts it back in
// memory, and the check of its untouched state runs in a child process.
class SettingsStoreTest : public testing::Test {
protected:
    TempDirectory dir;
    // Must stay below dir: members are initialised in declaration order, and this path is built
    // from the directory.
    std::filesystem::path file = dir / "settings.db";
    LogCapture log;

    // Runs after the test body has returned, when the stores local to it are already destroyed, so
    // an error logged while closing one counts too.
    void TearDown() override { EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << "unexpected error lines"; }
};

const std::int32_t Ints[] = {
    0, 1, -1, 42, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
// -0.f compares equal to 0.f, so ExpectAll checks the sign bit as well. NaN is not in the table
// because it equals nothing, itself included; WriteAll stores it under a key of its own.
const float Floats[] = {0.f,
                        -0.f,
                        0.1f,
                        -1e30f,
                        std::numeric_limits<float>::denorm_min(),
                        std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()};
// The explicit length keeps the embedded null: 3 + 1 + 6 = 10 characters, where the constructor
// without a length would stop after the first 3.
const std::string Strings[] = {"", "hello", "h\xC3\xA9llo \xE2\x98\x83", std::string("nul\0inside", 10),
                               std::string(100'000, 'x')};

// Keys are a prefix plus the array index, "int0" to "int5" for example. ExpectAll rebuilds the
// same names, so the two functions have to change together.
void WriteAll(SettingsStore& store) {
    for (std::size_t i = 0; i < std::size(Ints); ++i) store.SetInt("int" + std::to_string(i), Ints[i]);
    for (std::size_t i = 0; i < std::size(Floats); ++i)
        store.SetFloat("float" + std::to_string(i), Floats[i]);
    for (std::size_t i = 0; i < std::size(Strings); ++i)
        store.SetString("str" + std::to_string(i), Strings[i]);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
}

// The fallbacks 7, 7.f and "default" occur in none of the tables, so a key that is lost or has the
// wrong type shows up as a mismatch instead of passing by chance.
void ExpectAll(const SettingsStore& store) {
    for (std::size_t i = 0; i < std::size(Ints); ++i) {
        EXPECT_EQ(store.GetInt("int" + std::to_string(i), 7), Ints[i]) << i;
    }
    for (std::size_t i = 0; i < std::size(Floats); ++i) {
        const float read = store.GetFloat("float" + std::to_string(i), 7.f);
        EXPECT_EQ(read, Floats[i]) << i;
        EXPECT_EQ(std::signbit(read), std::signbit(Floats[i])) << i;
    }
    for (std::size_t i = 0; i < std::size(Strings); ++i) {
        EXPECT_EQ(store.GetString("str" + std::to_string(i), "default"), Strings[i]) << i;
    }
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 7.f)));
}

TEST_F(SettingsStoreTest, ValuesOfEachTypeRoundTripAndSurviveReopening) {
    {
        SettingsStore store(file);
        // An in-memory store would pass the first ExpectAll too, so the test stops here if the
        // file is not in use.
        ASSERT_TRUE(store.IsPersistent());
        WriteAll(store);
        ExpectAll(store);
    }
    // The first store was destroyed at the end of the block above, so these values can only come
    // from the file.
    SettingsStore reopened(file);
    ExpectAll(reopened);
}

TEST_F(SettingsStoreTest, MissingKeysGiveTheDefaults) {
    SettingsStore store(file);
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetInt("missing", -5), -5);
    EXPECT_EQ(store.GetFloat("missing"), 0.f);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
    // Asked after the reads with defaults, so a getter that stored its fallback under the key
    // would be caught.
    EXPECT_FALSE(store.HasKey("missing"));
}

TEST_F(SettingsStoreTest, WritingAnotherTypeReplacesValueAndType) {
    SettingsStore store(file);
    store.SetInt("k", 5);
    store.SetString("k", "text");
    EXPECT_EQ(store.GetString("k"), "text");
    // The key holds a string now, so the caller's 42 comes back; a 5 here would mean that the old
    // integer had survived beside the new value.
    EXPECT_EQ(store.GetInt("k", 42), 42);
    store.SetFloat("k", 2.5f);
    EXPECT_EQ(store.GetFloat("k"), 2.5f);
    EXPECT_EQ(store.GetString("k", "none"), "none");
    store.SetInt("k", -3);
    EXPECT_EQ(store.GetInt("k"), -3);
    // Four writes of three types leave one entry: a key has a single slot, whatever type it holds.
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"k"});
}

TEST_F(SettingsStoreTest, ReadingAnotherTypeConvertsNumbersOnly) {
    SettingsStore store(file);
    // This is 2^24 + 1, the smallest positive integer a float cannot hold. It lies halfway between
    // 16777216 and 16777218, and rounding to even picks the lower one.
    store.SetInt("int", 16'777'217);
    store.SetFloat("float", -2.9f);
    store.SetFloat("huge", 1e20f);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetString("digits", "12");

    EXPECT_EQ(store.GetFloat("int"), 16'777'216.f);  // the nearest float
    EXPECT_EQ(store.GetString("int", "d"), "d");
    EXPECT_EQ(store.GetInt("float", 99), -2);  // truncated toward zero
    EXPECT_EQ(store.GetString("float", "d"), "d");
    // 1e20 is far beyond the 32-bit range of about 2.1e9, and NaN has no integer value. A plain
    // cast of either is undefined in C++, so the store has to give the default instead.
    EXPECT_EQ(store.GetInt("huge", 99), 99);
    EXPECT_EQ(store.GetInt("nan", 99), 99);
    // Text is not parsed, even when it looks like a number: the result is the default 99 and not
    // 12.
    EXPECT_EQ(store.GetInt("digits", 99), 99);
    EXPECT_EQ(store.GetFloat("digits", 9.f), 9.f);
}

TEST_F(SettingsStoreTest, KeysCanBeListedAndDeletedDurably) {
    {
        SettingsStore store(file);
        store.SetInt("b", 1);
        store.SetFloat("a", 1.f);
        store.SetString("c", "1");
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        EXPECT_TRUE(store.HasKey("c"));
        // The keys went in as b, a, c, so this order shows that the list is sorted and does not
        // follow insertion.
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "b", "c"}));

        store.DeleteKey("b");
        // Deleting an absent key has to be a quiet no-op; an error line would fail the test in
        // TearDown.
        store.DeleteKey("never-there");
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("b", 3), 3);
    }
    {
        SettingsStore store(file);
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c"}));
        store.DeleteAll();
        EXPECT_TRUE(store.Keys().empty());
    }
    SettingsStore store(file);
    EXPECT_TRUE(store.Keys().empty());
}

TEST_F(SettingsStoreTest, KeysAreDataNotSql) {
    // Each key must be matched literally. "%_*" is made of wildcard characters, so a lookup by
    // pattern could hit other rows; the distinct values 10 to 15 show which row was really read.
    const std::string keys[] = {"", "it's", "a\"b", "'; DROP TABLE settings; --", "%_*", "x\ny"};
    {
        SettingsStore store(file);
        for (std::size_t i = 0; i < std::size(keys); ++i) store.SetInt(keys[i], static_cast<int>(i) + 10);
    }
    SettingsStore store(file);
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_TRUE(store.HasKey(keys[i])) << keys[i];
        EXPECT_EQ(store.GetInt(keys[i]), static_cast<int>(i) + 10) << keys[i];
    }
    EXPECT_EQ(store.Keys().size(), std::size(keys));
}

TEST_F(SettingsStoreTest, DefaultStoreMovesToTheGivenFileAndBack) {
    SettingsStore& before = SettingsStore::Default();
    SettingsStore::SetDefaultPath(file);
    EXPECT_EQ(&SettingsStore::Default(), &before);  // references held elsewhere stay valid
    EXPECT_TRUE(before.IsPersistent());
    EXPECT_EQ(before.File(), file);
    // Goes through the reference taken before the move, and is read back from the file at the end
    // by a separate store.
    before.SetInt("CurrentLevel", 4);

    // An empty path puts the default store back in memory without the file's values, and also
    // keeps this test's file from staying the default for later tests in the process.
    SettingsStore::SetDefaultPath({});
    EXPECT_FALSE(SettingsStore::Default().IsPersistent());
    EXPECT_FALSE(SettingsStore::Default().HasKey("CurrentLevel"));
    SettingsStore onDisk(file);
    EXPECT_EQ(onDisk.GetInt("CurrentLevel"), 4);
}

TEST_F(SettingsStoreTest, InMemoryStoreWorksAndWritesNothing) {
    SettingsStore store({});
    EXPECT_FALSE(store.IsPersistent());
    store.SetString("k", "v");
    EXPECT_EQ(store.GetString("k"), "v");
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// Runs in a fresh process, so Default() is used before anything has set its path.
int CheckUntouchedDefaultStore() {
    TempDirectory home;
    // Set before the first Default() call, with 1 to replace inherited values, so a store that
    // chose a per-user location by itself would leave a trace in the empty directory.
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "xdg").c_str(), 1);
    LogCapture capture;
    SettingsStore& store = SettingsStore::Default();
    store.SetInt("k", 3);
    // The child reports only through its exit status, so all conditions fold into one flag. A
    // settings.db already lying in the working directory makes it false as well.
    const bool ok = !store.IsPersistent() && store.GetInt("k") == 3 && capture.Lines().empty() &&
                    std::filesystem::is_empty(home.Path()) &&
                    !std::filesystem::exists(std::filesystem::current_path() / "settings.db");
    return ok ? 0 : 1;
}

TEST(SettingsStoreDefault, BeforeAnyPathItIsInMemoryAndSilent) {
    // The threadsafe style starts the test binary anew for the child. The fast style only forks,
    // and would inherit a default store that an earlier test had already touched.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The function's locals are destroyed when it returns; _Exit then ends the child with that
    // result, without running static destructors or exit handlers.
    EXPECT_EXIT(std::_Exit(CheckUntouchedDefaultStore()), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
