// The level viewer with the player in its scene: it plays the control group, restarts the level at the
// chunk of a death after its delay, and ends the play at the finish mark.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/CharacterRagdoll.h"
#include "game/levels/viewer/LevelViewer.h"
#include "tests/game/characters/PlayerFixture.h"

using namespace engine;
using namespace tipsy::test;
using Classes::Impl::Characters::Player;
using Classes::Impl::Levels::LevelViewer;

namespace {

// The fixture builds the sea, the player's rig and the viewer in one scene, then steps once, so a
// test begins with the viewer's level already standing and the player on it.
class PlayerInViewerTest : public SceneTest {
protected:
    PlayerInViewerTest() {
        NameGameLayers();
        GameObject* sea = scene.CreateGameObject("Water");
        sea->transform()->setPosition({0, PlayerTest::WaterY, 0});
        sea->AddComponent<Classes::Impl::Water::WaterController>();
        rig = BuildCharacterRig(scene, "Player", {0, PlayerTest::FloorTopY, 0});
        player = AddPlayer(rig);
        rig.Activate();
        viewer = scene.CreateGameObject("Viewer")->AddComponent<LevelViewer>();
        // One second of delay lets the test look on both sides of it: 0.8 s after the death the
        // player still lies dead, and at 0.8 + 0.3 = 1.1 s he is back.
        viewer->RestartDelay = 1;
        viewer->LevelsPrefabs.push_back(
            {MakeTemplate(PlayerTestLevelJson(), "test/viewer-level.json"), "test/viewer-level.json"});
        Step();
    }

    CharacterRig rig;
    Player* player = nullptr;
    LevelViewer* viewer = nullptr;
};

TEST_F(PlayerInViewerTest, ADeathRestartsAtItsChunkAfterTheDelayAndTheFinishEndsThePlay) {
    Level* level = viewer->CurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(player->CurrentChunk(), level->SpawnedChunks[0].get());
    Step();
    EXPECT_TRUE(player->IsMovingForward) << "the control group walks by himself";

    rig.Root->transform()->setPosition({4.5f, PlayerTest::FloorTopY, 0});  // onto chunk 1
    Step();
    ASSERT_EQ(level->CurrentActiveChunkIndex, 1);
    // Setting the position does not itself kill him; the death is found during the step that
    // follows, and chunk 1 is still the one recorded as failed.
    rig.Root->transform()->setPosition({30, PlayerTest::FloorTopY, 0});  // over the open sea
    Step();
    EXPECT_TRUE(player->IsDead());
    EXPECT_TRUE(log.Contains(
        "LevelViewer: the player died (FallIntoWater, Water) on chunk 1; the level restarts there"));
    EXPECT_EQ(level->FailedChunksIndexes, std::vector<int>{1});
    StepSeconds(0.8f);
    EXPECT_TRUE(player->IsDead());
    EXPECT_FALSE(player->IsMovingForward) << "no walking while the level waits";
    StepSeconds(0.3f);
    EXPECT_FALSE(player->IsDead());
    // Read after the restart, so the comparison uses the entry of whichever chunk now stands at
    // index 1. Height is left out; x and z are compared.
    const Vector3 entry = level->SpawnedChunks[1]->ActiveInputConnection->Triangle->transform()->position();
    EXPECT_NEAR(rig.Root->transform()->position().x, entry.x, 1e-4f);
    EXPECT_NEAR(rig.Root->transform()->position().z, entry.z, 1e-4f);

    ChunkConnection* exit = level->SpawnedChunks[2]->ActiveOutputConnection.get();
    player->OnCollisionWithFinishMarkTriggered(exit);
    // The second call repeats the same finish mark, and the log must still hold a single finish.
    player->OnCollisionWithFinishMarkTriggered(exit);
    EXPECT_EQ(log.Count("LevelViewer: finish reached"), 1);
    Step();
    EXPECT_FALSE(player->IsMovingForward) << "dancing, not walking";
}

}  // namespace
