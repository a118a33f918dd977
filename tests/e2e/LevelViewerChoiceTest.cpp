// Which level the level viewer shows for a number: past the hand-made levels the number wraps around the
// stored generated list, whatever its size or sign.
#include <gtest/gtest.h>

#include <climits>

#include "engine/app/HeadlessDriver.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Asset.h"
#include "game/levels/Level.h"
#include "game/levels/StoredProceduralLevels.h"
#include "game/levels/viewer/LevelViewer.h"
#include "tests/support/GameContent.h"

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

}  // namespace
