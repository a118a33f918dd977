// The game database over the default settings store, reached through GameDatabaseController.
#include "framework/storage/SettingsStoreGameDatabase.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "framework/storage/GameDatabaseController.h"
#include "tests/support/TempDirectory.h"

namespace Classes::Core::Storage {
namespace {

// Runs the real database against a settings file in a temporary directory. SetUp() points the
// default store at that file and TearDown() resets the path before the directory member is
// destroyed. The database reference is taken when the fixture is constructed, before the path is
// set, so the database has to find the store when it is called and not when it is created. Tests
// write through the interface and read back either through it or through a second store on the
// same file.
class SettingsStoreGameDatabaseTest : public testing::Test {
protected:
    tipsy::test::TempDirectory dir;
    std::filesystem::path file = dir / "settings.db";
    IGameDatabase& db = GameDatabaseController::Database();

    void SetUp() override { engine::SettingsStore::SetDefaultPath(file); }
    void TearDown() override { engine::SettingsStore::SetDefaultPath({}); }
};

TEST_F(SettingsStoreGameDatabaseTest, ControllerHandsOutOneStoreBackedDatabase) {
    IGameDatabase& again = GameDatabaseController::Database();
    EXPECT_EQ(&db, &again);
    EXPECT_NE(dynamic_cast<SettingsStoreGameDatabase*>(&db), nullptr);
}

TEST_F(SettingsStoreGameDatabaseTest, MissingKeysReadAsTheDefaults) {
    EXPECT_EQ(db.GetFloat("missing"), 0.f);
    EXPECT_FALSE(db.GetBool("missing"));
    EXPECT_EQ(db.GetString("missing"), "");
    EXPECT_EQ(db.GetInt("missing"), 0);
    EXPECT_FALSE(db.ContainsKey("missing"));
}

TEST_F(SettingsStoreGameDatabaseTest, BooleansShareTheIntegerRepresentation) {
    db.SetBool("Muted", true);
    db.SetBool("SRRequested", false);
    EXPECT_EQ(db.GetInt("Muted"), 1);
    EXPECT_EQ(db.GetInt("SRRequested"), 0);
    EXPECT_TRUE(db.ContainsKey("SRRequested"));
    EXPECT_FALSE(db.GetBool("SRRequested"));

    // Zero alone is false; negative numbers count as true as well.
    const std::pair<std::int32_t, bool> integers[] = {{7, true}, {1, true}, {-1, true}, {0, false}};
    for (const auto& [stored, expected] : integers) {
        db.SetInt("flag", stored);
        EXPECT_EQ(db.GetBool("flag"), expected) << stored;
    }
    // Replaces the integer under the same key by a text, which is not converted even though it
    // looks like a number.
    db.SetString("flag", "1");
    EXPECT_FALSE(db.GetBool("flag")) << "a string is no integer";
}

TEST_F(SettingsStoreGameDatabaseTest, EveryWriteIsInTheFileAtOnce) {
    // 0.25 has an exact binary form, so the value can be compared for equality after its way
    // through the file.
    db.SetFloat("volume", 0.25f);
    db.SetString("PlayerCustomization", R"({"Hat":3})");
    db.SetInt("CurrentLevel", 12);
    db.SetBool("Muted", true);
    // Written and removed again, to show that removals reach the file as well as writes.
    db.SetInt("gone", 1);
    db.RemoveKey("gone");
    EXPECT_TRUE(db.ContainsKey("volume"));
    EXPECT_FALSE(db.ContainsKey("gone"));

    // A second connection sees only what has been committed.
    engine::SettingsStore other(file);
    EXPECT_EQ(other.GetFloat("volume"), 0.25f);
    EXPECT_EQ(other.GetString("PlayerCustomization"), R"({"Hat":3})");
    EXPECT_EQ(other.GetInt("CurrentLevel"), 12);
    EXPECT_EQ(other.GetInt("Muted"), 1);
    EXPECT_FALSE(other.HasKey("gone"));
}

}  // namespace
}  // namespace Classes::Core::Storage
