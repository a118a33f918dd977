// The level viewer headless: its walker walks every hand-made level and a few stored generated ones from the
// spawn connection to the finish mark, reporting each chunk change; the level keeps at most three chunks
// active around him, the water tiles follow the camera, and nothing logs an error on the way. The keys steer
// him, and a generated level's stored record stays whole from one scene to the next.
#include <gtest/gtest.h>

#include <set>

#include "engine/app/HeadlessDriver.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Asset.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/levels/Chunk.h"
#include "game/levels/ChunkConnection.h"
#include "game/levels/Level.h"
#include "game/levels/viewer/LevelViewer.h"
#include "game/levels/viewer/ViewerWalker.h"
#include "game/water/WaterController.h"
#include "tests/support/GameContent.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace Classes::Impl::Levels;

namespace {

class LevelViewerWalk : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        tipsy::test::UseGameContent();
    }
};

TEST_P(LevelViewerWalk, TheWalkerReachesTheFinishThroughEveryChunk) {
    LogCapture log;
    Scene scene;  // outlives the driver, which takes its hooks out of it
    HeadlessDriver driver({.Frames = 1, .FrameTime = 1.0f / 30.0f});
    Scene::SetActive(&scene);
    ASSERT_TRUE(LoadScene("scenes/levels.json", scene));
    auto* viewer = scene.FindObjectOfType<LevelViewer>();
    ASSERT_NE(viewer, nullptr);
    viewer->LevelNumber = GetParam();
    driver.Attach(scene);
    driver.Frame();

    Level* level = viewer->CurrentLevel();
    ASSERT_NE(level, nullptr);
    auto* walker = scene.FindObjectOfType<ViewerWalker>();
    auto* water = scene.FindObjectOfType<Classes::Impl::Water::WaterController>();
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(water, nullptr);
    const int count = static_cast<int>(level->SpawnedChunks.size());
    ASSERT_GE(count, 2);
    EXPECT_TRUE(level->SpawnedChunks.back()->ActiveOutputConnection->FinishMark->activeSelf());

    std::set<int> visited;
    std::set<std::pair<int, int>> waterCells;
    int mostActive = 0;
    for (int frame = 0; frame < 30 * 120 && !walker->IsFinished(); ++frame) {
        driver.Frame();
        visited.insert(level->GetChunkIndex(walker->CurrentChunk()));
        int active = 0;
        for (auto& c : level->SpawnedChunks) active += c->gameObject()->activeSelf() ? 1 : 0;
        mostActive = std::max(mostActive, active);
        for (auto& t : water->Tiles) waterCells.insert({t->Position.x, t->Position.y});
    }
    EXPECT_TRUE(walker->IsFinished()) << viewer->Showing() << ": stopped on chunk "
                                      << level->GetChunkIndex(walker->CurrentChunk()) << " of " << count;
    EXPECT_EQ(static_cast<int>(visited.size()), count);
    EXPECT_EQ(level->CurrentActiveChunkIndex, count - 1);
    EXPECT_LE(mostActive, 3);
    // The walker ends on the last chunk's finish mark.
    const ChunkConnection* finish = level->SpawnedChunks.back()->ActiveOutputConnection.get();
    Vector3 mark = finish->FinishMark->transform()->position();
    Vector3 at = walker->transform()->position();
    EXPECT_LT(Vector2(at.x - mark.x, at.z - mark.z).magnitude(), 0.5f);
    // Long levels carry the camera over more than one block of sea.
    if (count >= 7) {
        EXPECT_GT(waterCells.size(), 9u);
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << viewer->Showing();

    scene.Clear();
    Scene::SetActive(nullptr);
}

// Whether some active chunk's floor lies under the position, on the ground plane.
bool OverAFloor(const Level& level, Vector3 p) {
    for (const auto& chunk : level.SpawnedChunks) {
        if (!chunk->gameObject()->activeInHierarchy() || !chunk->Floor()) continue;
        Bounds b = chunk->Floor()->bounds();
        if (p.x >= b.min().x && p.x <= b.max().x && p.z >= b.min().z && p.z <= b.max().z) return true;
    }
    return false;
}

TEST_F(LevelViewerWalk, TheKeysSteerTheWalkerWhoStaysOnTheFloorsAndTheAutopilotTakesOverAgain) {
    LogCapture log;
    Scene scene;
    HeadlessDriver driver({.Frames = 1, .FrameTime = 1.0f / 30.0f});
    Scene::SetActive(&scene);
    ASSERT_TRUE(LoadScene("scenes/levels.json", scene));
    driver.Attach(scene);
    driver.Frame();
    auto* viewer = scene.FindObjectOfType<LevelViewer>();
    auto* walker = scene.FindObjectOfType<ViewerWalker>();
    ASSERT_TRUE(viewer && walker && viewer->CurrentLevel());
    const Level& level = *viewer->CurrentLevel();
    auto hold = [&](KeyCode key, float seconds) {
        Input::SetKey(key, true);
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) driver.Frame();
        Input::SetKey(key, false);
    };

    const Vector3 start = walker->transform()->position();
    hold(KeyCode::D, 1.0f);
    EXPECT_GT(walker->transform()->position().x, start.x + 1.0f) << "D walks him towards +X";
    EXPECT_NEAR(walker->transform()->eulerAngles().y, 90, 5);
    hold(KeyCode::A, 15.0f);  // far more than any floor is wide
    EXPECT_TRUE(OverAFloor(level, walker->transform()->position())) << "he stops at the edge of the floor";
    EXPECT_FALSE(walker->IsFinished());

    for (int frame = 0; frame < 30 * 120 && !walker->IsFinished(); ++frame) driver.Frame();
    EXPECT_TRUE(walker->IsFinished()) << "let go, the autopilot walks on to the finish mark";
    EXPECT_EQ(level.CurrentActiveChunkIndex, static_cast<int>(level.SpawnedChunks.size()) - 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    Input::Reset();
    scene.Clear();
    Scene::SetActive(nullptr);
}

TEST(LevelViewerReload, AGeneratedLevelLosesItsMovableFirstChunkOnlyInTheSceneThatPlaysIt) {
    tipsy::test::UseGameContent();
    AssetDatabase::Errors errors;
    auto stored = AssetDatabase::Load<StoredProceduralLevels>("levels/procedural.json", &errors);
    ASSERT_TRUE(stored && stored->ProceduralLevelsData.size() > 1) << (errors.empty() ? "" : errors[0]);
    const size_t length = stored->ProceduralLevelsData[1].Chunks.size();
    ASSERT_TRUE(stored->ProceduralLevelsData[1].Chunks[0].ChunkPrefab->HasInteractiveObstacle())
        << "record 1 of the shipped list starts on a movable obstacle";
    const int number = static_cast<int>(stored->ProceduralLevelsData.size()) + 1;  // record 1 again
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        Scene scene;
        HeadlessDriver driver({.Frames = 1, .FrameTime = 1.0f / 30.0f});
        Scene::SetActive(&scene);
        ASSERT_TRUE(LoadScene("scenes/levels.json", scene));
        auto* viewer = scene.FindObjectOfType<LevelViewer>();
        ASSERT_NE(viewer, nullptr);
        viewer->LevelNumber = number;
        driver.Attach(scene);
        driver.Frame();
        ASSERT_NE(viewer->CurrentLevel(), nullptr);
        EXPECT_EQ(viewer->CurrentLevel()->SpawnedChunks.size(), length - 1);
        EXPECT_EQ(stored->ProceduralLevelsData[1].Chunks.size(), length) << "the stored content stays whole";
        scene.Clear();
        Scene::SetActive(nullptr);
    }
}

// The eight hand-made levels, then generated ones from both ends of the stored list.
INSTANTIATE_TEST_SUITE_P(Levels, LevelViewerWalk, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 23, 47));

}  // namespace
