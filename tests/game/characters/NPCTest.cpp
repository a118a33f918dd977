// Passers-by: the animation they play (or the animator switched off) when created, activated and restored,
// the trigger when the player enters their chunk, falling over when bumped with the push along their own
// facing (remote values read at every bump), and getting up again when the chunk is restored.
#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataDirectory.h"
#include "framework/config/XConfig.h"
#include "game/characters/NPC.h"
#include "game/levels/Chunk.h"
#include "tests/framework/config/TunedComponents.h"
#include "tests/game/characters/CharacterRig.h"
#include "tests/support/SceneFixture.h"

namespace Classes::Impl::Characters {
namespace {

using engine::Vector3;

// The default state is "Stand", so finding "Idle" or "Wave" playing shows that the passer-by
// started it. There are no transitions, so no trigger is used up by one and a test can still read
// it afterwards. "Idle" is both a trigger and a state, and the two are checked separately.
std::shared_ptr<engine::AnimatorController> PasserByController() {
    const engine::Json json = {{"parameters",
                                {{{"name", "Speed"}, {"type", "Float"}, {"default", 0}},
                                 {{"name", "Idle"}, {"type", "Trigger"}},
                                 {{"name", "Greet"}, {"type", "Trigger"}}}},
                               {"defaultState", "Stand"},
                               {"states", {{{"name", "Stand"}}, {{"name", "Idle"}}, {{"name", "Wave"}}}}};
    std::vector<std::string> errors;
    auto controller = engine::AnimatorController::FromJson(json, "passer-by.controller.json", errors);
    // A fatal assertion is only allowed in functions returning void, so a bad controller is
    // reported here without leaving the function.
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    return controller;
}

class NPCTest : public tipsy::test::SceneTest {
protected:
    // The data directory is redirected before XConfig is fetched, so that the test works in its
    // temporary folder. The two providers are members with initializers, which run before this
    // body, so they already exist when they are handed over.
    NPCTest() {
        engine::DataDirectory::SetOverride(TempDir());
        Core::Config::XConfig* xconfig = Core::Config::XConfig::Instance();
        xconfig->SetAnalyticsProvider(analytics);
        xconfig->SetServiceProvider(service);
    }
    // The override is set through a static call and would otherwise carry over into later tests of
    // the same process.
    ~NPCTest() override { engine::DataDirectory::SetOverride(""); }

    // A passer-by facing +X at x, set up by `setUp` before it wakes.
    NPC* MakeNpc(float x, const std::function<void(NPC&)>& setUp = {}, engine::GameObject* parent = nullptr) {
        // The rig member is overwritten by each call, so after several calls it refers to the
        // newest passer-by only.
        rig = tipsy::test::BuildCharacterRig(scene, "Passer-by", {x, 0, 0});
        rig.Animator->Controller.Target = PasserByController();
        // A quarter turn about Y makes the passer-by face +X, so a push along its own facing shows
        // up as world x velocity.
        rig.Root->transform()->setEulerAngles({0, 90, 0});
        if (parent) rig.Root->transform()->SetParent(parent->transform());
        NPC* npc = rig.Root->AddComponent<NPC>();
        npc->CollisionWithPlayerImpulse = {20, 30};
        // Runs after the default impulse is set, so a test can replace it, and before Activate, so
        // the values are in place when the component wakes.
        if (setUp) setUp(*npc);
        rig.Activate();
        return npc;
    }
    bool Playing(const char* state) const {
        return rig.Animator->GetCurrentAnimatorStateInfo().IsName(state);
    }

    std::shared_ptr<config_test::FakeProvider> analytics = std::make_shared<config_test::FakeProvider>(true);
    std::shared_ptr<config_test::FakeProvider> service = std::make_shared<config_test::FakeProvider>(false);
    tipsy::test::CharacterRig rig;
};

TEST_F(NPCTest, PlaysItsAnimationWhenCreatedActivatedAndRestoredAndAnEmptyNameSwitchesTheAnimatorOff) {
    for (std::string name : {"Wave", ""}) {
        SCOPED_TRACE("AnimationName \"" + name + "\"");
        NPC* npc = MakeNpc(0, [&](NPC& n) { n.AnimationName = name; });
        const bool animated = !name.empty();
        auto expectPlaying = [&](const char* when) {
            EXPECT_EQ(rig.Animator->enabled(), animated) << when;
            if (animated) {
                EXPECT_TRUE(Playing("Wave")) << when;
            }
        };
        expectPlaying("created");

        // Puts the animator into a state that is wrong for both names: enabled, and playing
        // "Stand". Without this, a passer-by that did nothing on activation or restore would still
        // pass.
        auto interrupt = [&] {
            rig.Animator->setEnabled(true);
            rig.Animator->Play("Stand");
        };
        interrupt();
        rig.Root->SetActive(false);
        rig.Root->SetActive(true);
        expectPlaying("activated again");

        interrupt();
        npc->OnChunkRestore();
        expectPlaying("restored");
        scene.DestroyImmediate(rig.Root);
    }
}

TEST_F(NPCTest, TheDefaultsStandIdleWithoutWalking) {
    NPC* npc = MakeNpc(0);
    EXPECT_EQ(npc->AnimationName, "Idle");
    EXPECT_TRUE(npc->FallOnCollisionWithPlayer);
    EXPECT_TRUE(npc->IsMovable);
    EXPECT_FALSE(npc->IsMovingForward);
    EXPECT_TRUE(Playing("Idle"));
    // A passer-by that is movable but not moving forward must have its speed forced back, so the 5
    // written here has to be gone after two steps.
    rig.Animator->SetFloat("Speed", 5);
    Step(2);
    EXPECT_EQ(rig.Animator->GetFloat("Speed"), 0) << "the base step writes 0 every frame";
    // The state was checked as playing above while its trigger of the same name is unset, so the
    // animation was started directly.
    EXPECT_FALSE(rig.Is("Idle"));
}

TEST_F(NPCTest, EachStartsItsAnimationAtItsOwnPointOfTheLoopDrawnFromTheSharedSequence) {
    // Seeds the shared sequence, then creates four passers-by and reads each one's time at once.
    // No step runs in between, so the time is still the starting point. The second call must
    // repeat the seed and the creation order to get the same draws.
    auto startTimes = [&] {
        engine::Random::InitState(7);
        std::vector<float> times;
        for (int i = 0; i < 4; ++i) {
            MakeNpc(static_cast<float>(i) * 2);
            EXPECT_TRUE(Playing("Idle"));
            times.push_back(rig.Animator->GetCurrentAnimatorStateInfo().NormalizedTime);
        }
        return times;
    };
    const std::vector<float> first = startTimes();
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_GE(first[i], 0.0f);
        EXPECT_LE(first[i], 1.0f);
        for (size_t j = 0; j < i; ++j) EXPECT_NE(first[i], first[j]) << i << " and " << j;
    }
    EXPECT_EQ(startTimes(), first) << "the same seed starts them at the same points";
}

TEST_F(NPCTest, ThePlayerEnteringTheChunkSetsTheTriggerUnlessItIsBlank) {
    // Empty text and text made only of whitespace both count as blank. Neither may set a trigger
    // or log a warning.
    for (auto [trigger, set] : {std::pair{"Greet", true}, {"", false}, {" \t", false}}) {
        NPC* npc = MakeNpc(0, [&](NPC& n) { n.PlayerEnterAnimationTrigger = trigger; });
        npc->OnPlayerEnter();
        EXPECT_EQ(rig.Is("Greet"), set) << '"' << trigger << '"';
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0) << '"' << trigger << '"';
        scene.DestroyImmediate(rig.Root);
    }
}

// Facing +X with the impulse (20, 30) set on the passer-by: only the x of the player's heading pushes, along
// the passer-by's facing; the remote values replace the set ones at the moment of the bump.
TEST_F(NPCTest, ABumpKnocksItOverAlongItsOwnFacingByTheXOfThePlayersHeading) {
    struct Case {
        const char* what;
        Vector3 playerDirection;
        std::map<std::string, std::string> remote;
        int pushX;  // sign of the body's x velocity after the bump, 0: none
        bool upwards;
    };
    // The sign of the push is that of heading x times impulse x: 1 with -20 goes backwards, and 0
    // with 20 gives none. The y impulse does not depend on the heading, so "heading +Z" still
    // throws the body up. Where a remote value is missing, empty or not a number, the set value
    // stays: "strong" and "" leave (20, 30) in force.
    const Case cases[] = {
        {"heading +Z", {0, 0, 1}, {}, 0, true},
        {"heading +X", {1, 0, 0}, {}, 1, true},
        {"heading -X", {-1, 0, 0}, {}, -1, true},
        {"diagonal", {0.7f, 0, 0.7f}, {}, 1, true},
        {"remote push backwards", {1, 0, 0}, {{"npc_imp_x", "-20"}}, -1, true},
        {"remote no push", {1, 0, 0}, {{"npc_imp_x", "0"}, {"npc_imp_y", "0"}}, 0, false},
        {"unreadable remote", {1, 0, 0}, {{"npc_imp_x", "strong"}, {"npc_imp_y", ""}}, 1, true},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The passers-by of earlier cases stay in the scene, so each new one stands 10 further
        // along, out of reach of the fallen ones.
        NPC* npc = MakeNpc(x += 10);
        Step();
        // Set after the passer-by has woken and stepped, so values read only at creation would
        // fail the remote cases. The assignment also drops the previous case's values.
        analytics->Texts = c.remote;
        npc->OnCollisionWithPlayer(c.playerDirection, nullptr);
        EXPECT_TRUE(rig.Ragdoll->IsEnabled());
        EXPECT_FALSE(rig.Animator->enabled());
        Step();
        const Vector3 v = rig.Hips->velocity();
        // Multiplying by the expected sign lets one comparison serve both directions: a velocity
        // of -3 with pushX -1 gives 3, which passes.
        if (c.pushX == 0)
            EXPECT_NEAR(v.x, 0, 0.05f);
        else
            EXPECT_GT(v.x * static_cast<float>(c.pushX), 0.5f);
        EXPECT_NEAR(v.z, 0, 0.05f) << "the player's z never pushes";
        // Without an upward impulse gravity may already be pulling the body down, so the other
        // branch only limits the upward speed and does not ask for 0.
        if (c.upwards)
            EXPECT_GT(v.y, 0.5f);
        else
            EXPECT_LT(v.y, 0.1f);
    }
}

TEST_F(NPCTest, APasserByThatDoesNotFallStaysStandingAndOneWithoutARagdollIsLeftAlone) {
    MakeNpc(0, [](NPC& n) {
        n.FallOnCollisionWithPlayer = false;
    })->OnCollisionWithPlayer({1, 0, 0}, nullptr);
    EXPECT_FALSE(rig.Ragdoll->IsEnabled());
    EXPECT_TRUE(rig.Animator->enabled());
    EXPECT_TRUE(rig.Hips->isKinematic());

    // The statue has neither ragdoll nor animator, so both the bump and the restore must cope with
    // missing parts and log no error.
    engine::GameObject* statue = scene.CreateGameObject("Statue");
    NPC* npc = statue->AddComponent<NPC>();
    npc->OnCollisionWithPlayer({1, 0, 0}, nullptr);
    npc->OnChunkRestore();
    EXPECT_EQ(npc->Ragdoll(), nullptr);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(NPCTest, RestoringItsChunkBringsAFallenPasserByBackIntoItsAnimation) {
    engine::GameObject* plaza = scene.CreateGameObject("Plaza");
    auto* chunk = plaza->AddComponent<Levels::Chunk>();
    NPC* npc = MakeNpc(
        0, [](NPC& n) { n.AnimationName = "Wave"; }, plaza);
    npc->OnCollisionWithPlayer({1, 0, 0}, nullptr);
    StepSeconds(0.5f);
    // These two conditions must hold first, otherwise the checks after the restore would also pass
    // for a passer-by that had never fallen.
    ASSERT_TRUE(npc->Ragdoll()->IsEnabled());
    ASSERT_FALSE(rig.Animator->enabled());

    chunk->RestoreChunk();
    EXPECT_FALSE(rig.Ragdoll->IsEnabled());
    EXPECT_TRUE(rig.Animator->enabled());
    EXPECT_TRUE(Playing("Wave"));
    EXPECT_TRUE(rig.Hips->isKinematic());
    // Speed left over from the fall must be cleared as well, not just hidden by making the body
    // kinematic.
    EXPECT_EQ(rig.Hips->velocity(), Vector3::zero());
}

}  // namespace
}  // namespace Classes::Impl::Characters
