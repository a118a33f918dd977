// The passers-by of a hand-made level with the real player walking it headless: the ones on the chunk he
// walks onto greet him, and walking into one knocks it over (and costs him a point) without a second hit
// while it lies there.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Transform.h"
#include "game/characters/CharacterRagdoll.h"
#include "game/characters/NPC.h"
#include "game/characters/Player.h"
#include "game/levels/Chunk.h"
#include "game/levels/Level.h"
#include "game/levels/viewer/LevelViewer.h"
#include "tests/support/GameContent.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using Classes::Impl::Characters::NPC;
using Classes::Impl::Characters::Player;
using Classes::Impl::Levels::Level;
using Classes::Impl::Levels::LevelViewer;

namespace {

TEST(PassersByInPlay, TheyGreetThePlayerOnTheirChunkAndFallWhenHeWalksIntoThem) {
    ASSERT_TRUE(tipsy::test::UseGameContent());
    LogCapture log;
    Scene scene;
    HeadlessDriver driver({.Frames = 1, .FrameTime = 1.0f / 60.0f});
    Scene::SetActive(&scene);
    ASSERT_TRUE(LoadScene("scenes/levels.json", scene));
    auto* viewer = scene.FindObjectOfType<LevelViewer>();
    ASSERT_NE(viewer, nullptr);
    viewer->LevelNumber = 0;
    driver.Attach(scene);
    for (int i = 0; i < 30; ++i) driver.Frame();
    Level* level = viewer->CurrentLevel();
    Player* player = Player::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(player, nullptr);

    // The first chunk after the start with a passer-by that greets.
    NPC* greeter = nullptr;
    for (size_t i = 1; i < level->SpawnedChunks.size() && !greeter; ++i)
        for (NPC* npc : level->SpawnedChunks[i]->gameObject()->GetComponentsInChildren<NPC>(true))
            if (npc->HasPlayerEnterAnimationTrigger()) greeter = npc;
    ASSERT_NE(greeter, nullptr) << "level 0 has a passer-by that greets";
    auto* chunk = greeter->GetComponentInParent<Classes::Impl::Levels::Chunk>();
    // The autopilot walks him on, chunk by chunk.
    for (int frame = 0; frame < 60 * 60 && player->CurrentChunk() != chunk; ++frame) driver.Frame();
    ASSERT_EQ(player->CurrentChunk(), chunk);
    for (int i = 0; i < 20; ++i) driver.Frame();
    EXPECT_TRUE(greeter->AnimationStateMachine()->GetCurrentAnimatorStateInfo().IsName(
        greeter->PlayerEnterAnimationTrigger))
        << greeter->gameObject()->name() << " greets with " << greeter->PlayerEnterAnimationTrigger;

    // Put him right in front of it, heading into it.
    const int health = player->CurrentHealth;
    const Vector3 at = greeter->transform()->position();
    const Vector3 facing = greeter->transform()->forward();
    player->transform()->setPosition(at + facing * 0.7f);
    player->transform()->setRotation(Quaternion::LookRotation(facing * -1.0f, Vector3::up()));
    for (int i = 0; i < 10 && !greeter->Ragdoll()->IsEnabled(); ++i) driver.Frame();
    EXPECT_TRUE(greeter->Ragdoll()->IsEnabled()) << "it falls over";
    EXPECT_TRUE(player->CurrentHealth == health - 1 || player->IsDead()) << "and it counts as a hit";
    const int after = player->CurrentHealth;
    for (int i = 0; i < 30; ++i) driver.Frame();
    EXPECT_EQ(player->CurrentHealth, after) << "a fallen passer-by is no obstacle";
}

}  // namespace
