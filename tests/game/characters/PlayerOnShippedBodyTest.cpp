// The player on the shipped man's body (characters/male.json) with the shipped animation controller, on the
// three-chunk test level: the level's launch puts him on its entry through his hooks, he walks by the root
// motion of the drunk walks, finds the chunks with the body's foot sensors, feels an obstacle with the
// body's trigger capsule, and falls into the sea as the body's ragdoll.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/CharacterRagdoll.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCapsuleCollisionTrigger.h"
#include "game/characters/PlayerHost.h"
#include "game/water/WaterController.h"
#include "tests/game/characters/PlayerFixture.h"
#include "tests/support/GameContent.h"

using namespace engine;
using namespace tipsy::test;
using Classes::Impl::GameState;
using Classes::Impl::Characters::CharacterRagdoll;
using Classes::Impl::Characters::Player;
using Classes::Impl::Characters::PlayerCapsuleCollisionTrigger;
using Classes::Impl::Characters::PlayerHost;

namespace {

// SetUp assembles the player by hand from the shipped body: host hooks first, then the sea, the
// joystick and the level, then the body with its ragdoll, trigger capsule and foot sensors, and
// last the launch. The hooks write into state, deaths and hits, which the tests poll frame by
// frame to learn what happened to him.
class PlayerOnShippedBody : public SceneTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseGameContent());
        Input::Reset();
        host = scene.CreateGameObject("Host")->AddComponent<PlayerHost>();
        // The hook reads the field at each call, so a change of state made by the death hook or by
        // a test is what the player sees the next time he asks.
        host->CurrentState = [this] { return state; };
        host->OnPlayerDeath = [this](Player::DeathReason r, GameObject*) {
            deaths.push_back(r);
            // A death moves the state to Failed, so play does not go on as Gameplay after it. The
            // tests' loops stop on deaths instead, which keeps each reason in order of arrival.
            state = GameState::Failed;
        };
        host->OnPlayerCollisionWithObstacle = [this](Collider* c) {
            hits.push_back(c->gameObject()->name());
        };
        GameObject* sea = scene.CreateGameObject("Water");
        sea->transform()->setPosition({0, PlayerTest::WaterY, 0});
        sea->AddComponent<Classes::Impl::Water::WaterController>();
        GameObject* joystick = scene.CreateGameObject("Joystick");
        // The child has to exist before the next line, which looks it up by name and dereferences
        // the result.
        scene.CreateGameObject("Base", joystick->transform());
        joystick->AddComponent<Joystick>()->Base = joystick->transform()->Find("Base")->gameObject();

        levelTemplate = MakeTemplate(PlayerTestLevelJson(), "test/player-level.json");
        level = levelTemplate->Instantiate(scene)->GetComponent<Level>();

        auto body = Template::Load("characters/male.json");
        ASSERT_TRUE(body);
        root = scene.CreateGameObject("Player");
        // The root stays inactive while its parts are added and their references filled in. It is
        // switched on further down, once the controller, ragdoll, capsule and both feet are set,
        // so the components become active fully wired.
        root->SetActive(false);
        animator = root->AddComponent<Animator>();
        animator->Controller = {AnimatorController::Load("animations/player.controller.json"),
                                "animations/player.controller.json"};
        ASSERT_TRUE(animator->Controller);
        // Instantiated under the root, the body's own top object is "Male", which is why the paths
        // below begin with that name.
        body->Instantiate(scene, root->transform());
        Transform* skeleton = root->transform()->Find("Male/Skeleton");
        ASSERT_TRUE(skeleton);
        ragdoll = skeleton->gameObject()->AddComponent<CharacterRagdoll>();
        hips = skeleton->Find("Hips")->gameObject()->GetComponent<Rigidbody>();
        // The hips' body is kept in a field as well, because the sea test measures the fall on it.
        ragdoll->ImpulseTarget = hips;
        GameObject* capsuleObject = root->transform()->Find("Male/TriggerCapsule")->gameObject();
        capsule = capsuleObject->AddComponent<PlayerCapsuleCollisionTrigger>();
        capsule->Collider = capsuleObject->GetComponent<CapsuleCollider>();
        // Two separate masks: one layer counts as an obstacle, the other as the finish.
        capsule->CollisionLayerMask = LayerMask::GetMask({"Obstacle"});
        capsule->FinishMarkerLayerMask = LayerMask::GetMask({"FinishMark"});
        player = root->AddComponent<Player>();
        player->LeftFootCollider = FootSensor("Foot.L");
        player->RightFootCollider = FootSensor("Foot.R");
        ASSERT_TRUE(player->LeftFootCollider && player->RightFootCollider);
        root->transform()->setPosition({0, PlayerTest::FloorTopY, 0});
        root->SetActive(true);

        // Chunks are prepared before the launch, and both come after the player is active, since
        // the launch places him through his hooks. The step that follows gives the foot sensors a
        // frame in which to find the first chunk.
        level->PrepareChunksForLaunch();
        level->LaunchLevel();
        Step();
    }
    void TearDown() override {
        // Input and the asset database are static, so what one test leaves in them would reach the
        // next.
        Input::Reset();
        AssetDatabase::Clear();
    }

    // Both feet carry a child named "FootCollider", so the parent's name tells left from right.
    // The search includes inactive objects because the root is still inactive when SetUp calls
    // this. Without a match it returns null, which SetUp's assertion catches.
    Collider* FootSensor(const std::string& foot) const {
        for (Transform* t : root->GetComponentsInChildren<Transform>(true))
            if (t->gameObject()->name() == "FootCollider" && t->parent()->gameObject()->name() == foot)
                return t->gameObject()->GetComponent<Collider>();
        return nullptr;
    }
    Vector3 Position() const { return root->transform()->position(); }
    // Any of the three walk variants counts, as the walk may have passed from one to another by
    // the time a test looks.
    bool Walking() const {
        const AnimatorStateInfo s = animator->GetCurrentAnimatorStateInfo();
        return s.IsName("Walk1") || s.IsName("Walk2") || s.IsName("Walk3");
    }

    GameState state = GameState::Gameplay;
    std::vector<Player::DeathReason> deaths;
    std::vector<std::string> hits;
    PlayerHost* host = nullptr;
    std::shared_ptr<Template> levelTemplate;
    Level* level = nullptr;
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    CharacterRagdoll* ragdoll = nullptr;
    Rigidbody* hips = nullptr;
    PlayerCapsuleCollisionTrigger* capsule = nullptr;
    Player* player = nullptr;
};

TEST_F(PlayerOnShippedBody, WalksByRootMotionOverTheChunksAndFallsIntoTheSeaAsARagdoll) {
    const ChunkConnection* entry = level->SpawnedChunks[0]->ActiveInputConnection.get();
    const Vector3 start = Position();
    EXPECT_NEAR(start.x, entry->Triangle->transform()->position().x, 1e-4f) << "placed through the hooks";
    EXPECT_EQ(player->CurrentChunk(), level->SpawnedChunks[0].get()) << "found by the foot sensors";

    StepSeconds(2);
    EXPECT_TRUE(player->IsMovingForward);
    EXPECT_TRUE(Walking());
    const Vector3 heading = root->transform()->forward();
    // The dot product keeps the part of the movement along his heading, so a drift to the side
    // adds nothing to the distance.
    const float walked = Vector3::Dot(Position() - start, heading);
    EXPECT_GT(walked, 0.5f) << "two seconds of root motion";

    // On, until the walk leaves the floor: chunk 1 is reached on the way to the sea.
    bool reachedChunk1 = false;
    // The bound of 3600 frames is a minute of play at 60 frames a second. It ends the test with a
    // failure instead of letting it run forever if he never leaves the floor.
    for (int frame = 0; frame < 60 * 60 && deaths.empty(); ++frame) {
        Step();
        // Once true it stays true: by the time the loop ends he has left chunk 1 again, so his
        // chunk at that moment would not show it.
        reachedChunk1 = reachedChunk1 || player->CurrentChunk() == level->SpawnedChunks[1].get();
    }
    EXPECT_TRUE(reachedChunk1);
    ASSERT_EQ(deaths, std::vector<Player::DeathReason>{Player::DeathReason::FallIntoWater});
    EXPECT_TRUE(ragdoll->IsEnabled());
    EXPECT_FALSE(animator->enabled());
    // The height is taken at the moment of death and compared a second later. The hips are
    // measured, not the root, since the ragdoll moves the bones.
    const float fallenAt = hips->transform()->position().y;
    StepSeconds(1);
    EXPECT_LT(hips->transform()->position().y, fallenAt - 0.3f) << "the body drops into the sea";
}

TEST_F(PlayerOnShippedBody, TheBodysTriggerCapsuleFeelsAnObstacleInItsWay) {
    // The crate's centre is 1.2 ahead and the box is 1.5 deep, so at unit scale and facing him
    // squarely its near side is 1.2 - 0.75 = 0.45 away. Raised by 0.5 with a height of 1, it
    // stands on the level of his feet.
    const Vector3 ahead = Position() + root->transform()->forward() * 1.2f;
    GameObject* crate = scene.CreateGameObject("Crate", level->SpawnedChunks[0]->transform());
    crate->setLayer(LayerMask::NameToLayer("Obstacle"));
    crate->transform()->setPosition(ahead + Vector3{0, 0.5f, 0});
    crate->AddComponent<BoxCollider>()->setSize({1.5f, 1, 1.5f});
    // Six seconds at most, ending in the frame of the first hit. The checks below then see one
    // entry and one health lost.
    for (int frame = 0; frame < 60 * 6 && hits.empty(); ++frame) Step();
    EXPECT_EQ(hits, std::vector<std::string>{"Crate"});
    EXPECT_EQ(player->CurrentHealth, player->MaxHealth - 1);
    EXPECT_TRUE(deaths.empty());
}

// The high-quality mode does not count as a fallen ragdoll: the bones feel the crate while the walk, the
// steering and the water test go on.
TEST_F(PlayerOnShippedBody, InTheHighQualityModeTheBonesFeelTheCrateAndTheWalkGoesOn) {
    player->UseHighQualityCollisionDetection = true;
    // The mode is set before the reset, so he is put back on the entry with it already on. The
    // crate is placed afterwards, because its position is reckoned from where the reset leaves
    // him.
    player->ResetAndPositionateOn(level->SpawnedChunks[0]->ActiveInputConnection.get());
    GameObject* crate = scene.CreateGameObject("Crate", level->SpawnedChunks[0]->transform());
    crate->setLayer(LayerMask::NameToLayer("Obstacle"));
    crate->transform()->setPosition(Position() + root->transform()->forward() * 1.2f + Vector3{0, 0.5f, 0});
    crate->AddComponent<BoxCollider>()->setSize({1.5f, 1, 1.5f});
    for (int frame = 0; frame < 60 * 6 && hits.empty(); ++frame) Step();
    EXPECT_EQ(hits, std::vector<std::string>{"Crate"});
    EXPECT_TRUE(log.Contains(" touched Crate"));
    // The capsule has given up obstacles in this mode, so the hit above came from a bone and is
    // reported once, not by both.
    EXPECT_FALSE(capsule->TriggerCollisionWithObstacle);
    EXPECT_FALSE(ragdoll->IsEnabled());
    EXPECT_TRUE(player->IsMovingForward);
    EXPECT_TRUE(player->Joystick()->IsAvailable());

    // The same player walks on after the hit. Reaching the sea shows that the water test still
    // works, and the exact list shows that the crate caused no death of its own.
    for (int frame = 0; frame < 60 * 60 && deaths.empty(); ++frame) Step();
    EXPECT_EQ(deaths, std::vector<Player::DeathReason>{Player::DeathReason::FallIntoWater});
}

}  // namespace
