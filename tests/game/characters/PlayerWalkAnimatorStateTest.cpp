// The walk behaviour on the player's walk states: it plays its variant at its own speed or at the remote one
// once remote values are in, hands over through a finish trigger after the loops it drew (1.8, 2.8 or 3.8
// loops with the defaults), never twice in a visit nor from a walk already fading out, and picks among its
// finish triggers without repeating one before the others had their turn.
#include "game/characters/PlayerWalkAnimatorState.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/platform/DataDirectory.h"
#include "framework/config/XConfig.h"
#include "tests/engine/anim/AnimatorFixture.h"
#include "tests/framework/config/TunedComponents.h"

using namespace engine;
using Classes::Impl::Characters::PlayerWalkAnimatorState;

namespace {

// A test writes its own clip and controller as files, makes a character from them and runs time
// forward. What the behaviour does is seen through the animator: the speed parameter, the current
// state and the triggers.
class PlayerWalkAnimatorStateTest : public tipsy::test::AnimatorFixture {
protected:
    void SetUp() override {
        AnimatorFixture::SetUp();
        WriteClip("walk.json", 1, true, 0, 0);
        WriteController(1, 1);
    }

    // One walk of a one-second loop with the behaviour, handing over to "Next" (or "Other", "Third").
    void WriteController(int loopsMin, int loopsMax, const std::string& finishTriggers = R"(["GoNext"])") {
        // The loop bounds and the trigger list are spliced into the JSON as raw text, so
        // finishTriggers must itself be a valid JSON array. Only GoNext leads to a transition;
        // GoOther and GoThird stay set once fired, which lets a test read them. The fade to Idle
        // lasts two seconds so that it can span a hand-over point.
        Write("walk.controller.json", R"({
          "parameters": [{"name": "WalkAnimationSpeed", "type": "Float", "default": 1},
                         {"name": "GoNext", "type": "Trigger"}, {"name": "GoOther", "type": "Trigger"},
                         {"name": "GoThird", "type": "Trigger"}, {"name": "Stop", "type": "Bool"}],
          "states": [
            {"name": "Walk", "clip": "walk.json", "speedParameter": "WalkAnimationSpeed",
             "behaviours": [{"type": "PlayerWalkAnimatorState", "Index": 2, "Speed": 1.25, "LoopsMin": )" +
                                          std::to_string(loopsMin) + R"(, "LoopsMax": )" +
                                          std::to_string(loopsMax) + R"(,
                             "LoopCheckNormalizedTime": 0.8, "FinishTriggers": )" +
                                          finishTriggers + R"(}]},
            {"name": "Next", "clip": "walk.json"}, {"name": "Idle", "clip": "walk.json"}],
          "transitions": [
            {"from": "AnyState", "to": "Next", "conditions": [{"parameter": "GoNext"}], "duration": 0,
             "canTransitionToSelf": false},
            {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Stop"}], "duration": 2}]})");
    }

    // The controller file is read here, so a test that wants other loops or triggers has to call
    // WriteController before this. With the animator at 0.8 and the state at 1.25, 0.8 * 1.25 = 1,
    // and seconds of play equal loops.
    Animator* Walker() {
        Animator* a = MakeCharacter("walk.controller.json");
        a->Speed = 0.8f;  // 1.25 from the behaviour, so a loop takes one second of play exactly
        return a;
    }
    static bool In(Animator* a, const char* state) { return a->GetCurrentAnimatorStateInfo().IsName(state); }
};

TEST_F(PlayerWalkAnimatorStateTest, FieldsComeFromTheControllerFile) {
    Animator* a = Walker();
    auto* b = a->GetBehaviour<PlayerWalkAnimatorState>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Index, 2);
    EXPECT_FLOAT_EQ(b->Speed, 1.25f);
    EXPECT_EQ(b->LoopsMin, 1);
    EXPECT_EQ(b->LoopsMax, 1);
    EXPECT_FLOAT_EQ(b->LoopCheckNormalizedTime, 0.8f);
    EXPECT_EQ(b->FinishTriggers, std::vector<std::string>{"GoNext"});
}

// The parameter is the number of whole loops to be drawn.
class HandOver : public PlayerWalkAnimatorStateTest, public ::testing::WithParamInterface<int> {};

TEST_P(HandOver, ComesAfterTheDrawnLoopsAndFourFifthsOfTheNext) {
    const int loops = GetParam();
    // Equal bounds leave the draw a single result, so the moment of the hand-over is known
    // exactly.
    WriteController(loops, loops);
    Animator* a = Walker();
    // A short first run lets the walk be entered, which is when the speed is set and the loops are
    // drawn.
    Run(0.01f);
    EXPECT_FLOAT_EQ(a->GetFloat("WalkAnimationSpeed"), 1.25f) << "no remote values: the variant's own speed";
    EXPECT_EQ(a->GetBehaviour<PlayerWalkAnimatorState>()->currentTargetLoops, loops);
    // For one loop the time is now 0.01 + 1.78 = 1.79, just short of 1.8. The next 0.04 brings it
    // to 1.83, past the point, and the transition has no duration, so "Next" is already current.
    Run(static_cast<float>(loops) + 0.78f);
    EXPECT_TRUE(In(a, "Walk"));
    EXPECT_FALSE(a->GetBehaviour<PlayerWalkAnimatorState>()->isTriggered);
    Run(0.04f);
    EXPECT_TRUE(In(a, "Next")) << "after " << loops + 0.8 << " loops";
    EXPECT_TRUE(a->GetBehaviour<PlayerWalkAnimatorState>()->isTriggered);
}

INSTANTIATE_TEST_SUITE_P(Loops, HandOver, ::testing::Values(1, 2, 3));

TEST_F(PlayerWalkAnimatorStateTest, DrawsEveryLoopCountBetweenTheBoundsBothIncluded) {
    WriteController(1, 3);
    // A fixed seed makes the 60 draws the same on each run, so the test cannot fail by chance.
    Random::InitState(11);
    Animator* a = Walker();
    std::set<int> drawn;
    for (int visit = 0; visit < 60; ++visit) {
        // Leaving for Idle makes the following Play a new entry, and it is on entry that the loops
        // are drawn again.
        a->Play("Idle");
        Run(0.01f);
        a->Play("Walk");
        Run(0.01f);
        drawn.insert(a->GetBehaviour<PlayerWalkAnimatorState>()->currentTargetLoops);
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
}

TEST_F(PlayerWalkAnimatorStateTest, AWalkFadingOutHandsOverNothing) {
    Animator* a = Walker();
    // The fade begins at 1.5 s and lasts until 3.5 s. The first look, at 2.5 s, is past 1.8 but
    // still inside it; the second, at 4.5 s, is after its end.
    Run(1.5f);
    a->SetBool("Stop", true);  // a two-second fade into Idle, across the hand-over point at 1.8
    Run(1.0f);
    ASSERT_TRUE(a->IsInTransition());
    // GetBool on a trigger tells whether it is set and not yet used up, so one fired during the
    // fade would still be visible here, as no transition into "Next" took it.
    EXPECT_FALSE(a->GetBool("GoNext")) << "the trigger would start a walk once he stands";
    Run(2.0f);
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_FALSE(a->GetBool("GoNext"));
}

TEST_F(PlayerWalkAnimatorStateTest, FinishTriggersComeRoundEachOnceAndNeverTwiceInARow) {
    WriteController(1, 1, R"(["GoNext", "GoOther", "GoThird"])");
    Animator* a = Walker();
    Run(0.01f);
    auto* b = a->GetBehaviour<PlayerWalkAnimatorState>();
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    // The callbacks are called by hand with a made-up time of 1.9 loops, past the 1.8 of one drawn
    // loop, so the first update of each visit must fire. The animator does not run in between, so
    // no transition uses up a trigger before it is read.
    info.NormalizedTime = 1.9f;
    std::vector<std::string> picks;
    for (int visit = 0; visit < 9; ++visit) {
        // Entering starts a new visit and allows one more hand-over. Without it the behaviour
        // would stay silent after the first.
        b->OnStateEnter(*a, info, 0);
        b->OnStateUpdate(*a, info, 0);
        b->OnStateUpdate(*a, info, 0);  // once a visit
        std::string fired;
        for (const char* t : {"GoNext", "GoOther", "GoThird"}) {
            if (!a->GetBool(t)) continue;
            EXPECT_TRUE(fired.empty()) << "two triggers in one visit";
            fired = t;
            // Cleared so that the next visit starts with no trigger set and shows its own pick
            // alone.
            a->ResetTrigger(t);
        }
        picks.push_back(fired);
    }
    // Picks 0 to 2, 3 to 5 and 6 to 8 must each hold all three triggers, in whatever order.
    for (size_t cycle = 0; cycle < 9; cycle += 3)
        EXPECT_EQ((std::set<std::string>(picks.begin() + cycle, picks.begin() + cycle + 3)),
                  (std::set<std::string>{"GoNext", "GoOther", "GoThird"}))
            << testing::PrintToString(picks);
    // This also covers the seam between two rounds, such as picks 2 and 3, which the sets above
    // cannot see.
    for (size_t i = 1; i < picks.size(); ++i)
        EXPECT_NE(picks[i], picks[i - 1]) << testing::PrintToString(picks);
}

// One row: whether a provider is set at all, whether it is ready, the one text it holds, and the
// speed the walk must then have.
struct RemoteCase {
    bool WithXConfig, Ready;
    const char* Key;
    const char* Value;
    float Expected;
};

class RemoteSpeed : public PlayerWalkAnimatorStateTest, public ::testing::WithParamInterface<RemoteCase> {
protected:
    // The data directory override is static and is taken back here, ahead of the base fixture's
    // own clean-up.
    void TearDown() override {
        DataDirectory::SetOverride("");
        PlayerWalkAnimatorStateTest::TearDown();
    }
};

TEST_P(RemoteSpeed, IsReadByTheVariantsNumberOnceTheProviderIsReady) {
    const RemoteCase& c = GetParam();
    auto provider = std::make_shared<config_test::FakeProvider>(false);
    // The override and the file are in place before Instance() is called, and the provider is
    // filled before the walk is entered, as the speed is looked at right after the first short
    // run.
    if (c.WithXConfig) {
        DataDirectory::SetOverride(TempDir());  // the providers made at start-up read no real user files
        Write("config/analytics-remote.json", "{}");
        Classes::Core::Config::XConfig::Instance()->SetAnalyticsProvider(provider);
        provider->Ready = c.Ready;
        provider->Texts[c.Key] = c.Value;
    }
    Animator* a = Walker();
    Run(0.01f);
    EXPECT_FLOAT_EQ(a->GetFloat("WalkAnimationSpeed"), c.Expected);
}

// The number at the end of the key is the variant's Index, 2 in the controller file. The remote
// 0.7 is used in the first row alone; a provider not ready, a key for variant 1, a text that is no
// number and no provider each leave the variant's own 1.25.
INSTANTIATE_TEST_SUITE_P(Table, RemoteSpeed,
                         ::testing::Values(RemoteCase{true, true, "p_wlkanim_2", "0.7", 0.7f},
                                           RemoteCase{true, false, "p_wlkanim_2", "0.7", 1.25f},
                                           RemoteCase{true, true, "p_wlkanim_1", "0.7", 1.25f},
                                           RemoteCase{true, true, "p_wlkanim_2", "fast", 1.25f},
                                           RemoteCase{false, true, "", "", 1.25f}));

}  // namespace
