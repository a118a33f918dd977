// Which level the level viewer shows for a number: past the hand-made levels the number wraps around the
// stored generated list, whatever its size or sign; with one chunk file broken, the levels that need it are
// skipped and the others play, and the broken file is reported once.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/app/HeadlessDriver.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Asset.h"
#include "game/levels/Level.h"
#include "game/levels/LevelContentValidator.h"
#include "game/levels/LevelHost.h"
#include "game/levels/StoredProceduralLevels.h"
#include "game/levels/viewer/LevelViewer.h"
#include "tests/support/GameContent.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace Classes::Impl::Levels;

namespace {

TEST(LevelViewerChoice, AnyLevelNumberPicksAStoredRecordInsideTheList) {
    tipsy::test::UseGameContent();
    AssetDatabase::Errors errors;
    auto stored = AssetDatabase::Load<StoredProceduralLevels>("levels/procedural.json", &errors);
    ASSERT_TRUE(stored) << (errors.empty() ? "" : errors[0]);
    const long long size = static_cast<long long>(stored->ProceduralLevelsData.size());
    ASSERT_GT(size, 0);
    // Numbers far past what a float holds exactly, and below zero.
    const int numbers[] = {805306691, INT_MAX, INT_MAX - 1, -1, -805306691, INT_MIN};
    for (int number : numbers) {
        SCOPED_TRACE(number);
        Scene scene;  // outlives the driver, which takes its hooks out of it
        HeadlessDriver driver({.Frames = 1, .FrameTime = 1.0f / 30.0f});
        Scene::SetActive(&scene);
        ASSERT_TRUE(LoadScene("scenes/levels.json", scene));
        auto* viewer = scene.FindObjectOfType<LevelViewer>();
        ASSERT_NE(viewer, nullptr);
        viewer->LevelNumber = number;
        driver.Attach(scene);
        driver.Frame();
        ASSERT_NE(viewer->CurrentLevel(), nullptr);
        const long long expected = ((number % size) + size) % size;
        EXPECT_EQ(viewer->Showing(), "ProceduralLevelsData[" + std::to_string(expected) + "]");
        EXPECT_GE(viewer->CurrentLevel()->SpawnedChunks.size(), 2u);
        scene.Clear();
        Scene::SetActive(nullptr);
    }
}

TEST(StoredRecordIndex, WrapsInIntegersAtBothEnds) {
    struct Case {
        int number;
        size_t count;
        size_t index;
    };
    const Case cases[] = {{0, 47, 0},       {46, 47, 46}, {47, 47, 0},  {805306691, 47, 805306691 % 47},
                          {INT_MAX, 10, 7}, {-1, 47, 46}, {-47, 47, 0}, {INT_MIN, 10, 2},
                          {INT_MIN, 1, 0},  {5, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(StoredProceduralLevels::RecordIndex(c.number, c.count), c.index)
            << c.number << " of " << c.count;
}

// The shipped content with one chunk file given a value of the wrong type; every other folder is the
// shipped one, linked.
class BrokenChunkContent : public tipsy::test::SceneTest {
protected:
    static constexpr const char* Broken = "chunks/straight-wood.json";
    static constexpr const char* Fault =
        "chunks/straight-wood.json: /components/0/FadeInData/Time: expected a number";

    void SetUp() override {
        namespace fs = std::filesystem;
        tipsy::test::UseGameContent();
        const fs::path shipped = fs::path(TIPSY_SOURCE_DIR) / "content";
        const fs::path copy = TempDir() / "content";
        fs::create_directories(copy);
        for (const auto& entry : fs::directory_iterator(shipped)) {
            if (entry.path().filename() == "chunks")
                fs::copy(entry.path(), copy / "chunks", fs::copy_options::recursive);
            else
                fs::create_symlink(entry.path(), copy / entry.path().filename());
        }
        Json chunk;
        std::vector<std::string> errors;
        ASSERT_TRUE(ReadJsonFile(copy / Broken, Broken, chunk, errors));
        chunk["components"][0]["FadeInData"]["Time"] = "slow";
        std::ofstream(copy / Broken) << chunk.dump(2);
        AssetDatabase::SetContentRoot(copy);
    }
    void TearDown() override {
        scene.Clear();
        Scene::SetActive(nullptr);
        tipsy::test::UseGameContent();
    }

    // Loads the level scene and shows level `number`; null when the scene does not load.
    LevelViewer* Show(int number) {
        Scene::SetActive(&scene);
        if (!LoadScene("scenes/levels.json", scene)) return nullptr;
        auto* viewer = scene.FindObjectOfType<LevelViewer>();
        if (!viewer) return nullptr;
        viewer->LevelNumber = number;
        driver.Attach(scene);
        driver.Frame();
        return viewer;
    }
    std::string Errors() const { return testing::PrintToString(log.Texts(LogLevel::Error)); }

    HeadlessDriver driver{{.Frames = 1, .FrameTime = 1.0f / 30.0f}};
};

TEST_F(BrokenChunkContent, AHandMadeLevelThatNeedsTheChunkIsSkippedAndTheNextOnePlays) {
    // The first two hand-made levels are built on the broken chunk, the third is not.
    LevelViewer* viewer = Show(0);
    ASSERT_NE(viewer, nullptr) << Errors();
    ASSERT_NE(viewer->CurrentLevel(), nullptr) << Errors();
    EXPECT_EQ(viewer->Showing(), "levels/level-03.json");
    EXPECT_EQ(LevelHost::Find()->SpawnedLevelNumber(), 2) << "the sea takes the colour of the level on show";
    EXPECT_EQ(log.Count(Fault), 1) << Errors();
    EXPECT_EQ(log.Count("LevelViewer: level 0 (levels/level-01.json) did not load; skipped"), 1) << Errors();
    EXPECT_EQ(log.Count("LevelViewer: level 1 (levels/level-02.json) did not load; skipped"), 1) << Errors();
    // Each hand-made level that needs it is named once, where the scene refers to it.
    for (int i = 1; i <= 8; ++i) {
        const std::string file = "levels/level-0" + std::to_string(i) + ".json";
        EXPECT_LE(log.Count("in \"" + file + "\""), 1) << file << Errors();
    }
}

TEST_F(BrokenChunkContent, AGeneratedLevelThatNeedsTheChunkIsSkippedForTheNextRecordWithoutIt) {
    AssetDatabase::Errors errors;
    auto stored = AssetDatabase::Load<StoredProceduralLevels>("levels/procedural.json", &errors);
    ASSERT_TRUE(stored) << testing::PrintToString(errors);
    const auto& list = stored->ProceduralLevelsData;
    // The first generated number whose record needs the broken chunk.
    int number = -1;
    for (size_t i = 8; i < list.size() && number < 0; ++i)
        if (list[i].MissingChunk() == Broken) number = static_cast<int>(i);
    ASSERT_GE(number, 0) << "some stored record is built with " << Broken;
    int expected = number + 1;
    while (!list[static_cast<size_t>(expected) % list.size()].MissingChunk().empty()) ++expected;

    LevelViewer* viewer = Show(number);
    ASSERT_NE(viewer, nullptr) << Errors();
    ASSERT_NE(viewer->CurrentLevel(), nullptr) << Errors();
    EXPECT_EQ(viewer->Showing(), "ProceduralLevelsData[" + std::to_string(expected % list.size()) + "]");
    EXPECT_GE(viewer->CurrentLevel()->SpawnedChunks.size(), 2u);
    EXPECT_EQ(log.Count("LevelViewer: level " + std::to_string(number) + " (ProceduralLevelsData[" +
                        std::to_string(number) + "]) needs " + Broken + ", which did not load; skipped"),
              1)
        << Errors();
    EXPECT_EQ(log.Count(Fault), 1) << Errors();
}

TEST_F(BrokenChunkContent, TheContentCheckFailsAndNamesTheBrokenFileOnce) {
    auto report = LevelContentValidator::Validate();
    EXPECT_FALSE(report.Ok());
    int naming = 0;
    for (const std::string& p : report.Problems) naming += p.find(Fault) != std::string::npos ? 1 : 0;
    EXPECT_EQ(naming, 1) << testing::PrintToString(report.Problems);
    // The stored records that need it are named together, one line per list.
    int records = 0;
    for (const std::string& p : report.Problems)
        records += p.rfind("levels/procedural.json: ", 0) == 0 &&
                   p.find("need " + std::string(Broken)) != std::string::npos;
    EXPECT_EQ(records, 2) << testing::PrintToString(report.Problems);

    // The summary counts the stored records that loaded, not those skipped.
    AssetDatabase::Errors errors;
    auto stored = AssetDatabase::Load<StoredProceduralLevels>("levels/procedural.json", &errors);
    ASSERT_TRUE(stored) << testing::PrintToString(errors);
    auto loading = [](const std::vector<ProceduralLevelData>& list) {
        size_t n = 0;
        for (const auto& record : list) n += record.MissingChunk().empty() && !record.Chunks.empty();
        return n;
    };
    const size_t with = loading(stored->ProceduralLevelsData);
    const size_t without = loading(stored->ProceduralLevelsDataNoMovableObstacles);
    ASSERT_LT(with + without,
              stored->ProceduralLevelsData.size() + stored->ProceduralLevelsDataNoMovableObstacles.size());
    const std::string summary =
        std::to_string(with) + " + " + std::to_string(without) + " stored generated levels spawn and join";
    EXPECT_NE(std::find(report.Checked.begin(), report.Checked.end(), summary), report.Checked.end())
        << testing::PrintToString(report.Checked);
}

}  // namespace
