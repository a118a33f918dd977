// The level viewer headless with the real player, steered by the autopilot's thumb on the joystick: he
// walks hand-made and stored generated levels from the spawn connection to the finish mark, the level keeps
// at most three chunks active around him, the water tiles follow the camera, and nothing logs an error on
// the way. The keys take over from the autopilot, which steers again once they are let go; a generated
// level's stored record stays whole from one scene to the next.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Asset.h"
#include "engine/core/Mathf.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/autopilot/Autopilot.h"
#include "game/characters/Player.h"
#include "game/levels/Chunk.h"
#include "game/levels/ChunkConnection.h"
#include "game/levels/Level.h"
#include "game/levels/viewer/LevelViewer.h"
#include "game/water/WaterController.h"
#include "tests/support/GameContent.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace Classes::Impl::Levels;
using Classes::Impl::Autopilot::Autopilot;
using Classes::Impl::Characters::Player;

namespace {

class LevelViewerWalk : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        tipsy::test::UseGameContent();
    }
};

TEST_P(LevelViewerWalk, TheAutopilotWalksThePlayerToTheFinishThroughEveryChunk) {
    LogCapture log;
    Scene scene;  // outlives the driver, which takes its hooks out of it
    HeadlessDriver driver({.Frames = 1, .FrameTime = 1.0f / 60.0f});
    Scene::SetActive(&scene);
    ASSERT_TRUE(LoadScene("scenes/levels.json", scene));
    auto* viewer = scene.FindObjectOfType<LevelViewer>();
    ASSERT_NE(viewer, nullptr);
    viewer->LevelNumber = GetParam();
    driver.Attach(scene);
    driver.Frame();

    Level* level = viewer->CurrentLevel();
    ASSERT_NE(level, nullptr);
    Player* player = Player::Instance();
    auto* water = scene.FindObjectOfType<Classes::Impl::Water::WaterController>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(water, nullptr);
    const int count = static_cast<int>(level->SpawnedChunks.size());
    ASSERT_GE(count, 2);
    EXPECT_TRUE(level->SpawnedChunks.back()->ActiveOutputConnection->FinishMark->activeSelf());

    std::set<int> visited;
    std::set<std::pair<int, int>> waterCells;
    int mostActive = 0;
    for (int frame = 0; frame < 60 * 240 && viewer->Record().Finishes == 0; ++frame) {
        driver.Frame();
        visited.insert(level->GetChunkIndex(player->CurrentChunk()));
        int active = 0;
        for (auto& c : level->SpawnedChunks) active += c->gameObject()->activeSelf() ? 1 : 0;
        mostActive = std::max(mostActive, active);
        for (auto& t : water->Tiles) waterCells.insert({t->Position.x, t->Position.y});
    }
    ASSERT_EQ(viewer->Record().Finishes, 1) << viewer->Summary() << "; stopped on chunk "
                                            << level->GetChunkIndex(player->CurrentChunk()) << " of " << count;
    EXPECT_EQ(static_cast<int>(visited.size()), count);
    EXPECT_EQ(level->CurrentActiveChunkIndex, count - 1);
    EXPECT_LE(mostActive, 3);
    // He stands where he touched the last chunk's finish mark, and dances there.
    const ChunkConnection* finish = level->SpawnedChunks.back()->ActiveOutputConnection.get();
    Vector3 mark = finish->FinishMarkAnchor->transform()->position();
    Vector3 at = player->transform()->position();
    EXPECT_LT(Vector2(at.x - mark.x, at.z - mark.z).magnitude(), 2.5f);
    for (int frame = 0; frame < 60; ++frame) driver.Frame();
    EXPECT_FALSE(player->IsMovingForward);
    EXPECT_TRUE(player->AnimationStateMachine()->GetCurrentAnimatorStateInfo().Loop);
    EXPECT_NE(player->AnimationStateMachine()->GetCurrentAnimatorStateInfo().Name.find("Dance"),
              std::string_view::npos)
        << player->AnimationStateMachine()->GetCurrentAnimatorStateInfo().Name;
    // Long levels carry the camera over more than one block of sea.
    if (count >= 7) {
        EXPECT_GT(waterCells.size(), 9u);
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << viewer->Showing();

    scene.Clear();
    Scene::SetActive(nullptr);
}

TEST_F(LevelViewerWalk, TheKeysTakeOverFromTheAutopilotWhichSteersAgainOnceTheyAreLetGo) {
    LogCapture log;
    Scene scene;
    HeadlessDriver driver({.Frames = 1, .FrameTime = 1.0f / 60.0f});
    Scene::SetActive(&scene);
    ASSERT_TRUE(LoadScene("scenes/levels.json", scene));
    driver.Attach(scene);
    driver.Frame();
    auto* viewer = scene.FindObjectOfType<LevelViewer>();
    auto* pilot = scene.FindObjectOfType<Autopilot>();
    Player* player = Player::Instance();
    ASSERT_TRUE(viewer && pilot && player && viewer->CurrentLevel());
    for (int i = 0; i < 60; ++i) driver.Frame();
    EXPECT_FALSE(std::isnan(pilot->SteeredHeading())) << "the autopilot's thumb is on the joystick";

    Input::SetKey(KeyCode::D, true);
    for (int i = 0; i < 45; ++i) driver.Frame();
    EXPECT_TRUE(std::isnan(pilot->SteeredHeading())) << "a key lifts the autopilot's thumb";
    EXPECT_NEAR(Mathf::DeltaAngle(player->transform()->eulerAngles().y, 90), 0, 12) << "D turns him to +X";
    Input::SetKey(KeyCode::D, false);
    for (int i = 0; i < 60; ++i) driver.Frame();
    EXPECT_TRUE(std::isnan(pilot->SteeredHeading())) << "the autopilot waits a moment after the player";

    for (int frame = 0; frame < 60 * 240 && viewer->Record().Finishes == 0; ++frame) driver.Frame();
    EXPECT_EQ(viewer->Record().Finishes, 1) << viewer->Summary();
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
