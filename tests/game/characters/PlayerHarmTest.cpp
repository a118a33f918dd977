// The player's harm: health and the obstacle hits, the fall into the water (death, or the respawn at the
// active chunk's entry), what a survived hit does to the obstacle and its group, and the two ways obstacles
// are felt.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Haptics.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/effects/GameEffectsBase.h"
#include "framework/effects/TapticEffect.h"
#include "game/characters/CharacterRagdoll.h"
#include "game/characters/NPC.h"
#include "game/characters/PlayerRagdollCollisionTrigger.h"
#include "game/levels/ObjectFader.h"
#include "game/levels/ObjectGroupParent.h"
#include "tests/game/characters/PlayerFixture.h"
#include "tests/support/TempDirectory.h"

using namespace engine;
using namespace tipsy::test;
using Classes::Impl::GameState;
using Classes::Impl::Characters::NPC;
using Classes::Impl::Characters::Player;
using Classes::Impl::Characters::PlayerRagdollCollisionTrigger;
using Classes::Impl::Levels::ObjectFader;
using Classes::Impl::Levels::ObjectGroupParent;

namespace {

class PlayerHarmTest : public PlayerTest {
protected:
    PlayerHarmTest() { stopWhenNoInput = true; }  // he stands where the test puts him

    void Hit(GameObject* obstacle) {
        player->OnCollisionWithObstacleTriggered(obstacle->GetComponent<Collider>());
    }
    static bool Faded(GameObject* o) { return o->GetComponent<ObjectFader>() != nullptr; }
};

// MaxHealth N survives N hits; each survived one flashes, shakes and fades, the next one kills.
TEST_F(PlayerHarmTest, EveryHitCostsAPointAndTheOneBelowZeroKills) {
    struct Row {
        int maxHealth;
        int survived;
    };
    for (const Row row : {Row{2, 2}, Row{0, 0}}) {
        SCOPED_TRACE(row.maxHealth);
        player->MaxHealth = row.maxHealth;
        player->ResetAndPositionateOn(level->PlayerSpawnAnchor.get());
        calls.Clear();
        for (int i = 0; i < row.survived; ++i) {
            GameObject* crate = AddObstacle(0, "Crate" + std::to_string(i), 2, 2 - i);
            Hit(crate);
            EXPECT_FALSE(player->IsDead());
            EXPECT_EQ(player->CurrentHealth, row.maxHealth - 1 - i);
            EXPECT_TRUE(Faded(crate));
        }
        GameObject* last = AddObstacle(0, "Barrel", -2, 0);
        auto* body = last->AddComponent<Rigidbody>();
        body->setIsKinematic(true);
        Hit(last);
        EXPECT_TRUE(player->IsDead());
        EXPECT_FALSE(player->IsMovingForward);
        EXPECT_TRUE(rig.Ragdoll->IsEnabled());
        EXPECT_FALSE(Faded(last));
        EXPECT_FALSE(body->isKinematic()) << "a lethal obstacle is knocked away";

        std::vector<std::string> expected;
        for (int i = 0; i < row.survived; ++i)
            for (const char* c : {"obstacle Crate", "haptic", "stumble"})
                expected.push_back(c == std::string("obstacle Crate") ? c + std::to_string(i) : c);
        expected.push_back("obstacle Barrel");
        expected.push_back("death CollisionWithObstacle Barrel");
        EXPECT_EQ(calls.Calls, expected);
    }
}

TEST_F(PlayerHarmTest, ContactsAfterALethalOneInTheSameStepAreIgnored) {
    player->MaxHealth = 0;
    player->ResetAndPositionateOn(level->PlayerSpawnAnchor.get());
    calls.Clear();
    AddObstacle(0, "A", 2, 0);
    GameObject* b = AddObstacle(0, "B", 2, 1);
    StandAt(2, 0.5f);
    Step(2);  // both touched in one physics step, whichever comes first
    ASSERT_EQ(calls.Calls.size(), 2u);
    const std::string first = calls.Calls[0].substr(calls.Calls[0].rfind(' ') + 1);
    EXPECT_EQ(calls.Calls,
              (std::vector<std::string>{"obstacle " + first, "death CollisionWithObstacle " + first}));
    EXPECT_EQ(player->CurrentHealth, -1);
    Hit(b);
    EXPECT_EQ(calls.Calls.size(), 2u);
}

TEST_F(PlayerHarmTest, ContactsOutsidePlayOrWhileFallenAreIgnored) {
    GameObject* crate = AddObstacle(0, "Crate", 2, 0);
    state = GameState::MainMenu;
    Hit(crate);
    state = GameState::Gameplay;
    rig.Ragdoll->SetRagdollEnabled(true);
    Hit(crate);
    player->UseHighQualityCollisionDetection = true;
    Hit(crate);
    EXPECT_TRUE(calls.Calls.empty());
    EXPECT_EQ(player->CurrentHealth, player->MaxHealth);
}

// A survived hit fades the obstacle's whole group; an object with children forms a group of itself and them.
TEST_F(PlayerHarmTest, ASurvivedHitFadesTheGroupOrTheObjectAlone) {
    player->MaxHealth = 10;
    player->ResetAndPositionateOn(level->PlayerSpawnAnchor.get());
    GameObject* table = AddObstacle(0, "Table", 2, 0);
    GameObject* cup = AddObstacle(0, "Cup", 2, 2);
    auto* group = table->AddComponent<ObjectGroupParent>();
    group->ChildObjects = {Ref<GameObject>(cup)};
    GameObject* lamp = AddObstacle(0, "Lamp", -2, 2);
    GameObject* shade = scene.CreateGameObject("Shade", lamp->transform());
    GameObject* stone = AddObstacle(0, "Stone", -2, -2);
    GameObject* pebble = AddObstacle(0, "Pebble", -3, -3);

    Hit(cup);
    EXPECT_TRUE(Faded(cup));
    EXPECT_TRUE(Faded(table)) << "a member that is not a child of the root";
    Hit(lamp);
    EXPECT_TRUE(Faded(lamp));
    EXPECT_TRUE(Faded(shade));
    Hit(stone);
    EXPECT_TRUE(Faded(stone));
    EXPECT_FALSE(Faded(pebble));
    EXPECT_EQ(player->CurrentHealth, 7);
}

// The game's own haptic effect gives the failure feedback of a survived hit when no hook stands in for it.
TEST_F(PlayerHarmTest, WithoutAHapticHookASurvivedHitPlaysTheFailureFeedbackOfTheScenesHapticEffect) {
    using Classes::Core::Effects::GameEffectsBase;
    using Classes::Core::Effects::TapticEffect;
    TempDirectory dir;
    SettingsStore::SetDefaultPath(dir / "settings.db");
    struct Restore {
        ~Restore() {
            Input::SetVibrationHandler(nullptr);
            Haptics::Reset();
            GameEffectsBase::SetEffects({});
            SettingsStore::SetDefaultPath({});
        }
    } restore;
    int rumbles = 0;
    Input::SetVibrationHandler([&](float, float) { ++rumbles; }, [] { return true; });
    host->FailureHaptic = nullptr;
    player->ResetAndPositionateOn(level->PlayerSpawnAnchor.get());
    GameObject* crate = AddObstacle(0, "Crate", 2, 0);

    Hit(crate);  // no effect in the scene: nothing to play it
    scene.CreateGameObject("Effects")->AddComponent<TapticEffect>();
    scene.CreateGameObject("EffectsBase")->AddComponent<GameEffectsBase>();
    Hit(AddObstacle(0, "Barrel", -2, 0));
    for (int i = 0; i < 60; ++i) {
        Time::AdvanceRealtime(0.01f);
        Haptics::Update();
    }
    EXPECT_FALSE(player->IsDead());
    EXPECT_GT(rumbles, 0);
    EXPECT_EQ(log.Count("TapticEffect.Trigger: no TapticEffect among the scene's effects"), 0);
}

// A bumped passer-by falls over as a ragdoll instead of fading or being knocked away, alone or in a group,
// on a survived hit as on a lethal one; once fallen it is no obstacle any more.
TEST_F(PlayerHarmTest, ABumpedPasserByFallsOverInsteadOfFadingAndIsNoObstacleOnceFallen) {
    struct Row {
        const char* name;
        int maxHealth;
        bool grouped;
        std::vector<std::string> calls;
    };
    const Row rows[] = {
        {"survived, alone", 5, false, {"obstacle Body", "haptic", "stumble"}},
        {"survived, in a group", 5, true, {"obstacle Body", "haptic", "stumble"}},
        {"lethal", 0, false, {"obstacle Body", "death CollisionWithObstacle Body"}},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        state = GameState::Gameplay;
        player->MaxHealth = row.maxHealth;
        player->ResetAndPositionateOn(level->PlayerSpawnAnchor.get());
        calls.Clear();
        CharacterRig passerBy =
            BuildCharacterRig(scene, "Passer-by" + std::to_string(n), {2, FloorTopY, n * 2.0f});
        passerBy.Root->transform()->SetParent(ChunkAt(0)->transform());
        auto* npc = passerBy.Root->AddComponent<NPC>();
        npc->AnimationName = "";
        npc->CollisionWithPlayerImpulse = {2, 1};
        GameObject* body = scene.CreateGameObject("Body", passerBy.Root->transform());
        body->setLayer(ObstacleLayer);
        body->AddComponent<BoxCollider>()->setSize({0.5f, 1.8f, 0.5f});
        passerBy.Activate();
        GameObject* bench = AddObstacle(0, "Bench" + std::to_string(n++), -2, 2);
        if (row.grouped)
            bench->AddComponent<ObjectGroupParent>()->ChildObjects = {Ref<GameObject>(passerBy.Root)};

        Hit(body);
        EXPECT_TRUE(passerBy.Ragdoll->IsEnabled()) << "fallen over";
        EXPECT_FALSE(Faded(passerBy.Root));
        EXPECT_FALSE(Faded(body));
        EXPECT_EQ(Faded(bench), row.grouped) << "the rest of its group fades";
        EXPECT_EQ(calls.Calls, row.calls);

        const int health = player->CurrentHealth;
        calls.Clear();
        state = GameState::Gameplay;
        player->SetIsDead(false);
        rig.Ragdoll->SetRagdollEnabled(false);
        Hit(body);
        EXPECT_TRUE(calls.Calls.empty()) << "a fallen passer-by is ignored";
        EXPECT_EQ(player->CurrentHealth, health);
    }
}

// The feet stand side by side across the heading: with heading 0 the left one is at x - 0.15, both 0.15
// above the floor top (0.25 above the sea); chunk 1 ends at x 12 and chunk 2 is hidden at the launch.
TEST_F(PlayerHarmTest, OneFootOverTheWaterBelowTheThresholdIsAFall) {
    struct Row {
        const char* name;
        float x;
        float waterY;
        bool ignoreWater;
        GameState state;
        bool falls;
    };
    const Row rows[] = {
        {"both feet on the floor", 3.8f, WaterY, false, GameState::Gameplay, false},
        {"the left foot on the floor, the right one over the water", 12, WaterY, false, GameState::Gameplay,
         true},
        {"a foot over the water, but higher above it than the threshold", 12, 11.3f, false,
         GameState::Gameplay, false},
        {"the water ignored", 12, WaterY, true, GameState::Gameplay, false},
        {"outside play", 12, WaterY, false, GameState::MainMenu, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        state = GameState::Gameplay;
        player->ResetAndPositionateOn(level->PlayerSpawnAnchor.get());
        calls.Clear();
        SetHeading(0);
        water->transform()->setPosition({0, row.waterY, 0});
        player->IgnoreWater = row.ignoreWater;
        state = row.state;
        StandAt(row.x, 0);
        Step();
        EXPECT_EQ(player->IsDead(), row.falls);
        if (row.falls)
            EXPECT_EQ(calls.Calls, (std::vector<std::string>{"fall", "death FallIntoWater Water"}));
        else
            EXPECT_TRUE(calls.Calls.empty());
    }
}

// Chunk 2 is hidden at the launch, so the far edge of chunk 1 (x 12) borders open water.
TEST_F(PlayerHarmTest, TheRespawnVariantPutsTheFallenPlayerOnTheActiveChunksEntryAfterTheDelay) {
    respawnVariant = true;
    stopWhenNoInput = false;  // the control group walks by himself, but not right after a respawn
    player->MaxHealth = 1;
    player->RespawnOnFallIntoWaterDelay = 1.0f;
    player->ResetAndPositionateOn(level->PlayerSpawnAnchor.get());
    SetHeading(0);
    StandAt(8, 0);
    Step();
    ASSERT_EQ(level->CurrentActiveChunkIndex, 1);
    ChunkAt(2)->gameObject()->SetActive(false);
    calls.Clear();

    Drag(0, 1);
    StandAt(12.1f, 0);
    Step();
    EXPECT_TRUE(rig.Ragdoll->IsEnabled());
    EXPECT_FALSE(player->IsDead());
    EXPECT_FALSE(stick->IsActive()) << "the finger is let go";
    EXPECT_EQ(player->CurrentHealth, 1);
    EXPECT_EQ(calls.Calls, std::vector<std::string>{"haptic"});
    EXPECT_TRUE(player->IsRespawnPending());
    Release();

    StepSeconds(0.9f);
    EXPECT_TRUE(rig.Ragdoll->IsEnabled()) << "still falling";
    EXPECT_FALSE(player->IsMovingForward);
    EXPECT_EQ(calls.Calls, std::vector<std::string>{"haptic"}) << "one fall, however long the feet are wet";
    StepSeconds(0.2f);
    const Vector3 entry = ChunkAt(1)->ActiveInputConnection->Triangle->transform()->position();
    EXPECT_FALSE(rig.Ragdoll->IsEnabled());
    EXPECT_NEAR(rig.Root->transform()->position().x, entry.x, 1e-4f);
    EXPECT_NEAR(rig.Root->transform()->position().z, entry.z, 1e-4f);
    EXPECT_TRUE(player->PlacedOnSafePoint());

    Step(30);
    EXPECT_FALSE(player->IsMovingForward) << "standing until the joystick is touched";
    EXPECT_EQ(calls.Calls, std::vector<std::string>{"haptic"}) << "no death reported";
    Drag(1, 0);
    Step();
    EXPECT_TRUE(player->IsMovingForward);
    EXPECT_FALSE(player->PlacedOnSafePoint());
    Release();
    Step();
    EXPECT_TRUE(player->IsMovingForward) << "the control group walks on";
}

// A body that sinks deep stops simulating before its respawn is due; the feet are still wet, but the fall is
// the same one.
TEST_F(PlayerHarmTest, ABodyFrozenBeforeItsRespawnDoesNotFallAgain) {
    respawnVariant = true;
    rig.Ragdoll->RagdollMinYPosition = 50;  // frozen at once
    StandAt(20.1f, 0);
    Step();
    ASSERT_TRUE(player->IsRespawnPending());
    Step(20);
    EXPECT_FALSE(rig.Ragdoll->IsEnabled());
    EXPECT_EQ(calls.Calls, std::vector<std::string>{"haptic"});
    StepSeconds(1.0f);
    EXPECT_FALSE(player->IsRespawnPending());
    EXPECT_TRUE(player->PlacedOnSafePoint());
}

TEST_F(PlayerHarmTest, WithoutADelayTheRespawnComesInTheFrameOfTheFall) {
    respawnVariant = true;
    player->RespawnOnFallIntoWaterDelay = 0;
    StandAt(20.1f, 0);
    Step();
    EXPECT_FALSE(player->IsRespawnPending());
    EXPECT_FALSE(rig.Ragdoll->IsEnabled());
    EXPECT_TRUE(player->PlacedOnSafePoint());
    const Vector3 entry =
        ChunkAt(level->CurrentActiveChunkIndex)->ActiveInputConnection->Triangle->transform()->position();
    EXPECT_NEAR(rig.Root->transform()->position().x, entry.x, 1e-4f);
    EXPECT_EQ(calls.Calls, std::vector<std::string>{"haptic"});
}

// The high-quality mode keeps the ragdoll's colliders on, following the animation, without counting as a
// fallen ragdoll; the capsule then leaves obstacles to the bodies.
TEST_F(PlayerHarmTest, TheHighQualityModeHandsObstaclesToTheBodiesAndBack) {
    player->UseHighQualityCollisionDetection = true;
    player->ResetAndPositionateOn(level->PlayerSpawnAnchor.get());
    EXPECT_FALSE(capsule->TriggerCollisionWithObstacle);
    EXPECT_FALSE(rig.Ragdoll->IsEnabled());
    for (Rigidbody* body : rig.Ragdoll->Rigidbodies()) {
        SCOPED_TRACE(body->gameObject()->name());
        EXPECT_TRUE(body->isKinematic());
        EXPECT_TRUE(body->GetComponent<Collider>()->enabled());
        auto* trigger = body->GetComponent<PlayerRagdollCollisionTrigger>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->enabled());
        EXPECT_EQ(trigger->ObstacleLayerMask.value, capsule->CollisionLayerMask.value);
    }
    Step();
    EXPECT_TRUE(stick->IsAvailable()) << "steering goes on";

    // A loose box that falls onto the hips is felt by them.
    GameObject* box = AddObstacle(0, "Box", 0, 0);
    box->transform()->SetParent(nullptr);
    const Vector3 hips = rig.Hips->transform()->position();
    box->transform()->setPosition(hips + Vector3{0, 0.6f, 0});
    box->AddComponent<Rigidbody>();
    StepSeconds(0.5f);
    EXPECT_TRUE(log.Contains("PlayerRagdollCollisionTrigger: Hips touched Box"));
    ASSERT_FALSE(calls.Calls.empty());
    EXPECT_EQ(calls.Calls[0], "obstacle Box");

    player->UseHighQualityCollisionDetection = false;
    player->ResetAndPositionateOn(level->PlayerSpawnAnchor.get());
    EXPECT_TRUE(capsule->TriggerCollisionWithObstacle);
    for (Rigidbody* body : rig.Ragdoll->Rigidbodies()) {
        EXPECT_FALSE(body->GetComponent<PlayerRagdollCollisionTrigger>()->enabled());
        EXPECT_FALSE(body->GetComponent<Collider>()->enabled());
    }
}

TEST_F(PlayerHarmTest, DeathByWaterWhileTheRagdollFallsIsNotReportedTwice) {
    StandAt(20.1f, 0);
    Step(10);
    EXPECT_EQ(calls.Calls, (std::vector<std::string>{"fall", "death FallIntoWater Water"}));
    EXPECT_FALSE(player->IsMovingForward) << "a dead body does not walk on";
}

}  // namespace

namespace {

// The bump of a survived hit and the splash of a fall are heard once each, as one-shots of their clips.
TEST_F(PlayerHarmTest, AHitIsHeardAsABumpAndAFallAsASplash) {
    auto clip = [](const char* name) {
        return AudioClip::FromSamples(name, std::vector<float>(200, 0.2f), 1, 1000);
    };
    player->BumpSound.Clip.Target = clip("bump");
    player->SplashSound.Clip.Target = clip("splash");
    auto heard = [this](const Classes::Core::Sound::SoundData& sound) {
        int n = 0;
        for (auto* s : scene.FindObjectsOfType<AudioSource>(true))
            n += s->gameObject()->name() == "One Shot Audio" && s->Clip.get() == sound.Clip.get();
        return n;
    };
    player->MaxHealth = 2;
    player->ResetAndPositionateOn(level->PlayerSpawnAnchor.get());
    Hit(AddObstacle(0, "Crate", 2, 2));
    EXPECT_EQ(heard(player->BumpSound), 1);
    EXPECT_EQ(heard(player->SplashSound), 0);

    SetHeading(0);
    water->transform()->setPosition({0, WaterY, 0});
    StandAt(12, 0);
    Step();
    ASSERT_TRUE(player->IsDead());
    EXPECT_EQ(heard(player->SplashSound), 1);
    Step(5);
    EXPECT_EQ(heard(player->SplashSound), 1) << "a body already in the water splashes once";
}

}  // namespace
