// The game's level content passes the content validation, and the validation finds what is wrong in broken
// content (each broken file small, the error text exact).
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Template.h"
#include "engine/core/Asset.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/levels/Chunk.h"
#include "game/levels/Level.h"
#include "game/levels/LevelChainCheck.h"
#include "game/levels/LevelContentValidator.h"
#include "game/levels/LevelHost.h"
#include "game/levels/StoredProceduralLevels.h"
#include "tests/support/GameContent.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using Classes::Impl::Levels::LevelContentValidator;

namespace {

// Runs each test on the game's own content, starting from an empty asset cache. The cache is
// cleared again afterwards and the physics settings are reset, so nothing loaded here carries over
// into other tests.
class LevelContentTest : public tipsy::test::SceneTest {
protected:
    LevelContentTest() {
        EXPECT_TRUE(tipsy::test::UseGameContent());
        AssetDatabase::Clear();
    }
    ~LevelContentTest() override {
        AssetDatabase::Clear();
        Physics::ResetSettings();
    }

    // The text must load without template errors, so whatever a test finds afterwards comes from
    // the validator. A failed expectation does not stop the test, which is why callers still check
    // the returned pointer.
    std::shared_ptr<Template> FromText(const std::string& text) {
        std::vector<std::string> errors;
        auto t = Template::FromJson(Json::parse(text), "chunks/broken.json", errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        return t;
    }
};

TEST_F(LevelContentTest, TheGamesContentValidates) {
    auto report = LevelContentValidator::Validate();
    // Every problem becomes a failure of its own, so a single run lists them all.
    for (auto& p : report.Problems) ADD_FAILURE() << p;
    EXPECT_TRUE(report.Ok());
    // A validation that found no content would report no problems either; this keeps it from
    // passing.
    EXPECT_FALSE(report.Checked.empty());
}

// The whole list is compared, order included, so a new rule that this small file also breaks has
// to be added here. "Ground" has a mesh and a renderer, yet does not count as the floor because of
// its name.
TEST_F(LevelContentTest, AChunkWithoutFloorArrowOrExitIsReported) {
    auto t = FromText(R"({"name": "Broken", "components": [{"type": "Chunk"}], "children": [
        {"name": "Ground", "components": [{"type": "MeshFilter", "Mesh": "Box"}, {"type": "MeshRenderer"}]},
        {"name": "Connection-Bottom-In", "components": [{"type": "ChunkConnection", "Side": "Bottom", "Type": "In"}]}
    ]})");
    ASSERT_TRUE(t);
    auto problems = LevelContentValidator::CheckChunkTemplate(*t, "chunks/broken.json");
    std::vector<std::string> expected = {
        "chunks/broken.json: no direct child named \"Floor\" with a renderer",
        "chunks/broken.json: Connection-Bottom-In: no arrow (a direct child \"Triangle\" with a "
        "SpriteRenderer)",
        "chunks/broken.json: Connection-Bottom-In: no FinishMark",
        "chunks/broken.json: Connection-Bottom-In: no FinishMarkAnchor",
        "chunks/broken.json: entering through Connection-Bottom-In leaves no exit",
    };
    EXPECT_EQ(problems, expected);
}

// Only chosen messages are looked up, because this file breaks other rules as well: its
// connections have no arrows, for example. The two variants share the type Out but differ in side.
TEST_F(LevelContentTest, VariantsOnDifferentSidesAndAFloorOffItsLayerAreReported) {
    auto t = FromText(R"({"name": "Broken", "components": [{"type": "Chunk"}], "children": [
        {"name": "Floor", "components": [{"type": "MeshFilter", "Mesh": "Box"}, {"type": "MeshRenderer"}]},
        {"name": "Connection-Bottom-In", "components": [{"type": "ChunkConnection", "Side": "Bottom", "Type": "In"}]},
        {"name": "Exits", "components": [{"type": "ChunkConnectionVariants"}], "children": [
            {"name": "Connection-Top-Out", "components": [{"type": "ChunkConnection", "Side": "Top", "Type": "Out"}]},
            {"name": "Connection-Left-Out", "components": [{"type": "ChunkConnection", "Side": "Left", "Type": "Out"}]}
        ]}
    ]})");
    ASSERT_TRUE(t);
    auto problems = LevelContentValidator::CheckChunkTemplate(*t, "chunks/broken.json");
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        "chunks/broken.json: the \"Floor\" child is not on the \"Floor\" layer"),
              problems.end());
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        "chunks/broken.json: Exits: connection variants must share one side and type"),
              problems.end());
    // The exits sit one level down, under "Exits", and must still be found as ways out of the
    // chunk.
    EXPECT_EQ(std::find(problems.begin(), problems.end(),
                        "chunks/broken.json: entering through Connection-Bottom-In leaves no exit"),
              problems.end());
}

TEST_F(LevelContentTest, TheHardestLevelWithoutMovableObstaclesLosesThemAndStillJoins) {
    auto* host = scene.CreateGameObject("Host")->AddComponent<Classes::Impl::Levels::LevelHost>();
    // Set before the level is instantiated, because the chunks are already spawned when
    // Instantiate returns.
    host->UseMovableObstacles = [] { return false; };
    auto level = Template::Load("levels/level-08.json");
    ASSERT_TRUE(level);
    GameObject* go = level->Instantiate(scene);
    auto* l = go->GetComponent<Classes::Impl::Levels::Level>();
    // The spinner, the two sliders and the crossing spinner go; eight chunks stay.
    ASSERT_EQ(l->SpawnedChunks.size(), 8u);
    for (auto& c : l->SpawnedChunks) EXPECT_FALSE(c->HasInteractiveObstacle()) << c->gameObject()->name();
    // The launch preparation comes before the checks, so joins, overlaps and ends are judged on
    // the chunks as they stand for play.
    l->PrepareChunksForLaunch();
    for (auto* check : {&Classes::Impl::Levels::LevelChainCheck::CheckJoins,
                        &Classes::Impl::Levels::LevelChainCheck::CheckOverlaps,
                        &Classes::Impl::Levels::LevelChainCheck::CheckEnds})
        for (auto& p : check(*l)) ADD_FAILURE() << p;
}

// Covers the same fault on two paths: a null chunk in a stored file, which the reader refuses, and
// an empty placement in a record built in code, which the chain check reports.
TEST_F(LevelContentTest, AStoredPlacementWithoutAChunkIsRefusedAndReported) {
    // The process id in the name keeps test processes running side by side from sharing a file.
    auto file =
        std::filesystem::temp_directory_path() / ("tipsy-stored-" + std::to_string(getpid()) + ".json");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read.
    std::ofstream(file) << R"({"ProceduralLevelsData": [{"Chunks": [
        {"ChunkPrefab": "chunks/straight-stone.json", "In": "Connection-Bottom-In", "Out": "Connection-Top-Out"},
        {"ChunkPrefab": null, "In": "Connection-Bottom-In", "Out": "Connection-Top-Out"}]}],
        "ProceduralLevelsDataNoMovableObstacles": []})";
    std::vector<std::string> errors;
    auto stored = Classes::Impl::Levels::StoredProceduralLevels::Read(file, "levels/broken.json", errors);
    // Removed before the assertions, so a failing one leaves no file behind.
    std::filesystem::remove(file);
    EXPECT_FALSE(stored);
    // Stops the test unless there is exactly one error, since the lines below index into the list.
    // The first placement is valid, so the path has to name the second, counted from zero as 1.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/ProceduralLevelsData/0/Chunks/1/ChunkPrefab"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("needs a chunk template, not null"), std::string::npos) << errors[0];

    // A record made in code with an empty placement at its end does not pass for one a chunk shorter.
    auto level = Template::Load("levels/procedural-level.json");
    ASSERT_TRUE(level);
    Classes::Impl::Levels::ProceduralLevelData record;
    // The second placement stays as constructed, with no chunk set. If the check ignored it, the
    // record would look like a sound level of one chunk and no problem would be reported.
    record.Chunks.resize(2);
    record.Chunks[0].ChunkPrefab =
        Classes::Impl::Levels::ChunkTemplate::Load("chunks/straight-stone.json", errors);
    auto problems = Classes::Impl::Levels::LevelChainCheck::CheckRecord(record, *level, scene);
    EXPECT_EQ(problems, std::vector<std::string>{"placement 1 names no chunk"});
}

}  // namespace
