// The animator's state machine: transitions on triggers, parameter conditions and exit times, any-state
// transitions, normalized time across loops, Play, cross-fades blending poses, a disabled animator holding
// its pose, and tolerance of missing bones and unknown parameters.
#include <gtest/gtest.h>

#include "tests/engine/anim/AnimatorFixture.h"

using namespace engine;

namespace {

class AnimatorStateMachine : public tipsy::test::AnimatorFixture {
protected:
    void SetUp() override {
        AnimatorFixture::SetUp();
        WriteClip("a.json", 1, true, 0, 90);   // the Hips turn 0 -> 90 degrees each second
        // A constant pose keeps B's own time out of the result: in a blend towards it, only the
        // fade's weight changes B's share of the yaw.
        WriteClip("b.json", 1, true, 40, 40);  // the Hips held at 40 degrees
    }

    // States A (default) and B with the given transitions and extra parameters.
    Animator* WithTransitions(const std::string& transitions, const std::string& extraParameters = "") {
        // A new file name for each call lets one test build several controllers, as the any-state
        // test does, without two of them sharing a path. GoogleTest makes a new fixture for each
        // test, so the count starts again at c0.
        std::string path = "c" + std::to_string(counter++) + ".controller.json";
        // Both arguments are pasted in as raw JSON. The transitions are comma-separated objects
        // without the enclosing brackets, while extra parameters must begin with a comma because
        // they follow the Count entry. The file has to be written before MakeCharacter loads it.
        Write(path, R"({
          "parameters": [
            {"name": "Go", "type": "Trigger"},
            {"name": "Gate", "type": "Bool"},
            {"name": "Level", "type": "Float", "default": 0.25},
            {"name": "Count", "type": "Int", "default": 2})" +
                        extraParameters + R"(
          ],
          "defaultState": "A",
          "states": [{"name": "A", "clip": "a.json"}, {"name": "B", "clip": "b.json"}],
          "transitions": [)" +
                        transitions + "]}");
        return MakeCharacter(path);
    }

    int counter = 0;
};

TEST_F(AnimatorStateMachine, TriggerCrossFadesToItsStateAndIsConsumed) {
    Animator* a =
        WithTransitions(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Go"}], "duration": 0.2})");
    Run(0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("A"));
    EXPECT_FALSE(a->IsInTransition());

    a->SetTrigger("Go");
    EXPECT_TRUE(a->GetBool("Go"));
    // One frame is enough to take the trigger and start the fade. Until the fade ends, the source
    // A stays the current state and B is reported as the next one.
    Run(0.01f);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("A"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo().IsName("B"));
    EXPECT_FALSE(a->GetBool("Go")) << "the transition consumes its trigger";

    // Longer than the 0.2 s fade, so B has become the current state and its pose carries the full
    // weight.
    Run(0.25f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("B"));
    // With no transition running there is no next state, which shows as a name hash of 0.
    EXPECT_EQ(a->GetNextAnimatorStateInfo().NameHash, 0);
    EXPECT_NEAR(HipsYaw(a), 40, 1e-3);
}

TEST_F(AnimatorStateMachine, ResetTriggerCancelsAndAnUnusedTriggerWaitsUntilAStateUsesIt) {
    Animator* a =
        WithTransitions(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Gate"}], "duration": 0},
                                     {"from": "B", "to": "A", "conditions": [{"parameter": "Go"}], "duration": 0})");
    // Set and reset before any frame runs, so no update sees the trigger. Gate then leads to B,
    // whose only way out needs Go: staying in B proves that the reset worked.
    a->SetTrigger("Go");
    a->ResetTrigger("Go");
    a->SetBool("Gate", true);
    Run(0.01f);
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("B"));
    // Gate has to close first. Left open, it would send A straight back to B and could hide a
    // wrong return to A.
    a->SetBool("Gate", false);
    Run(0.05f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("B")) << "the reset trigger was kept";

    a->Play("A");
    a->SetTrigger(Animator::StringToHash("Go"));  // by id; A has no use for it...
    Run(0.05f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("A"));
    EXPECT_TRUE(a->GetBool("Go")) << "...so it stays set";
    a->SetBool("Gate", true);
    // The update that enters B doesn't also leave it, although Go is already waiting. The return
    // to A takes the next frame, and Gate is closed before it so that A keeps playing.
    Run(0.01f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("B"));
    a->SetBool("Gate", false);
    Run(0.01f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("A")) << "B takes the waiting trigger at once";
    EXPECT_FALSE(a->GetBool("Go"));
}

struct ConditionCase {
    // JSON text of one condition object, or of several separated by commas; it is pasted between
    // the brackets of the conditions array.
    const char* Condition;
    const char* Set;  // parameter to change before the update: "Level=0.5", "Gate=true", "Count=3" or ""
    bool Fires;
};

class AnimatorConditions : public AnimatorStateMachine,
                           public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditions, FireExactlyWhenTheParameterMatches) {
    const ConditionCase& c = GetParam();
    Animator* a = WithTransitions(std::string(R"({"from": "A", "to": "B", "duration": 0, "conditions": [)") +
                                  c.Condition + "]}");
    std::string set = c.Set;
    // "Level=0.5" splits into the name Level and the value 0.5, and the name picks the setter of
    // the matching type. An empty string has no '=', so the parameters keep their defaults.
    if (auto eq = set.find('='); eq != std::string::npos) {
        std::string name = set.substr(0, eq), value = set.substr(eq + 1);
        if (name == "Level") a->SetFloat("Level", std::stof(value));
        if (name == "Gate") a->SetBool("Gate", value == "true");
        if (name == "Count") a->SetInteger("Count", std::stoi(value));
    }
    // The transition has no duration, so once it fires B is the current state straight away, with
    // no fade during which A would still be reported.
    Run(0.02f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().IsName("B"), c.Fires);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

// 0.25 is exact in binary, so the Greater case with threshold 0.25 tests that the comparison is
// strict, free of rounding. A condition on Gate without a mode behaves like "If".
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorConditions,
    ::testing::Values(
        // Level starts at its default 0.25, Count at 2, Gate false.
        ConditionCase{R"({"parameter": "Level", "mode": "Greater", "threshold": 0.2})", "", true},
        ConditionCase{R"({"parameter": "Level", "mode": "Greater", "threshold": 0.25})", "", false},
        ConditionCase{R"({"parameter": "Level", "mode": "Less", "threshold": 0.3})", "Level=0.5", false},
        ConditionCase{R"({"parameter": "Level", "mode": "Less", "threshold": 0.3})", "", true},
        ConditionCase{R"({"parameter": "Gate"})", "", false},
        ConditionCase{R"({"parameter": "Gate", "mode": "If"})", "Gate=true", true},
        ConditionCase{R"({"parameter": "Gate", "mode": "IfNot"})", "", true},
        ConditionCase{R"({"parameter": "Gate", "mode": "IfNot"})", "Gate=true", false},
        ConditionCase{R"({"parameter": "Count", "mode": "Equals", "threshold": 2})", "", true},
        ConditionCase{R"({"parameter": "Count", "mode": "Equals", "threshold": 2})", "Count=3", false},
        ConditionCase{R"({"parameter": "Count", "mode": "NotEqual", "threshold": 2})", "Count=3", true},
        ConditionCase{R"({"parameter": "Count", "mode": "Greater", "threshold": 2})", "Count=3", true},
        ConditionCase{R"({"parameter": "Count", "mode": "Less", "threshold": 2})", "", false},
        // Every condition of a transition must hold.
        ConditionCase{R"({"parameter": "Count", "mode": "Equals", "threshold": 2}, {"parameter": "Gate"})",
                      "", false},
        ConditionCase{R"({"parameter": "Count", "mode": "Equals", "threshold": 2}, {"parameter": "Gate"})",
                      "Gate=true", true}));

// A's clip lasts 1 s and plays at normal speed, so exit times, which count loops, and the times in
// seconds are the same numbers here.
struct ExitCase {
    float ExitTime;
    float GateOpensAt;  // seconds; the transition also needs Gate
    float StillInA;     // seconds at which A still plays
    float InB;          // seconds at which B plays; negative: never within the run
};

class AnimatorExitTimes : public AnimatorStateMachine, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(AnimatorExitTimes, LeaveWhenTheExitPointPassesWithTheConditionsMet) {
    const ExitCase& c = GetParam();
    Animator* a =
        WithTransitions(R"({"from": "A", "to": "B", "duration": 0, "conditions": [{"parameter": "Gate"}],
                                      "exitTime": )" +
                        std::to_string(c.ExitTime) + "}");
    float t = 0;
    // Steps frame by frame to the given time, and t carries on from one call to the next. Gate is
    // set before the frame that starts at its opening time. Adding 0.01 repeatedly drifts a
    // little, so the 1e-4 margins keep rounding from adding a frame or opening the gate one late.
    auto runTo = [&](float until) {
        while (t < until - 1e-4f) {
            if (t >= c.GateOpensAt - 1e-4f) a->SetBool("Gate", true);
            Run(0.01f);
            t += 0.01f;
        }
    };
    runTo(c.StillInA);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("A")) << "at " << t;
    // A negative InB runs on to 4 s and then expects B not to be playing.
    runTo(c.InB < 0 ? 4.0f : c.InB);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().IsName("B"), c.InB >= 0) << "at " << t;
}

// Exit time 0.5 with the gate opening at 0.7: the point at 0.5 s passes while the gate is closed,
// and the next comes at 1.5 s, so A still plays at 1.48 and B by 1.52. Exit time 1.5 with the gate
// opening at 1.7 has missed its single chance, and A plays to the end.
INSTANTIATE_TEST_SUITE_P(Table, AnimatorExitTimes,
                         ::testing::Values(
                             // Open gate: leaves as the exit point passes.
                             ExitCase{0.75f, 0, 0.74f, 0.77f}, ExitCase{2.5f, 0, 2.48f, 2.52f},
                             // Below 1 the exit point comes back every loop...
                             ExitCase{0.5f, 0.7f, 1.48f, 1.52f},
                             // ...at 1 or above it passes once.
                             ExitCase{1.5f, 1.7f, 3.9f, -1}));

TEST_F(AnimatorStateMachine, NormalizedTimeCountsLoopsAndOneShotClipsHoldTheirLastPose) {
    WriteClip("long.json", 2, true, 0, 90);
    WriteClip("once.json", 2, false, 0, 60);
    // No default state is named, so the first one listed, Loop, plays at the start.
    Write("loops.controller.json", R"({
      "parameters": [{"name": "Mul", "type": "Float", "default": 1}],
      "states": [{"name": "Loop", "clip": "long.json", "speed": 0.5, "speedParameter": "Mul"},
                 {"name": "Once", "clip": "once.json"}]})");
    Animator* a = MakeCharacter("loops.controller.json");

    Run(9.0f);  // 9 s at half speed: 4.5 s of a 2 s clip
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Loop"));
    EXPECT_NEAR(info.NormalizedTime, 2.25f, 1e-3);
    EXPECT_FLOAT_EQ(info.Length, 2);
    EXPECT_FLOAT_EQ(info.Speed, 0.5f);
    EXPECT_TRUE(info.Loop);
    EXPECT_NEAR(HipsYaw(a), 22.5f, 0.05f) << "a quarter into the third loop";

    a->SetFloat("Mul", 3);  // 1.5 times the clip's own rate
    a->Speed = 2;           // and the animator's playback speed on top
    // The three speeds multiply: 0.5 of the state, 3 of the parameter and 2 of the animator make
    // 3. Half a second thus plays 1.5 s of the 2 s clip, which adds 0.75 loops.
    Run(0.5f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().NormalizedTime, 2.25f + 0.75f, 1e-3);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().SpeedMultiplier, 3);

    a->Speed = 1;
    a->Play("Once");
    // 3 s of a 2 s clip: the normalized time of a one-shot clip counts on past 1, to 1.5, while
    // the pose stays at the last key.
    Run(3.0f);
    info = a->GetCurrentAnimatorStateInfo();
    EXPECT_NEAR(info.NormalizedTime, 1.5f, 1e-3);
    EXPECT_FALSE(info.Loop);
    EXPECT_NEAR(HipsYaw(a), 60, 1e-3);
}

TEST_F(AnimatorStateMachine, PlaySwitchesAtOnceAtTheGivenTimeAndKeepsAPlayingStateWithout) {
    Animator* a =
        WithTransitions(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Go"}], "duration": 0.5})");
    Run(0.3f);
    a->Play("A");  // already playing, no time given: goes on
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().NormalizedTime, 0.3f, 1e-4);
    // An explicit time moves even the state that is already playing.
    a->Play("A", 0.1f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().NormalizedTime, 0.1f, 1e-4);

    a->SetTrigger("Go");
    Run(0.1f);
    ASSERT_TRUE(a->IsInTransition());
    a->Play("B", 0.5f);  // ends the cross-fade
    // Play takes effect without an update, so the state info can be checked at once; the pose is
    // read after the next frame.
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("B"));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().NormalizedTime, 0.5f, 1e-4);
    Run(0.01f);
    EXPECT_NEAR(HipsYaw(a), 40, 1e-3);

    a->Play(Animator::StringToHash("A"));
    Run(0.25f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("A"));
    EXPECT_NEAR(HipsYaw(a), 22.5f, 0.05f) << "a different state starts from its beginning";

    a->Play("Nowhere");
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("A"));
    EXPECT_TRUE(log.Contains("Animator on \"Walker\": no state named \"Nowhere\" to play"));
    EXPECT_TRUE(a->HasState("B"));
    EXPECT_FALSE(a->HasState("Nowhere"));
}

TEST_F(AnimatorStateMachine, CrossFadeBlendsTheTwoPosesByElapsedTime) {
    WriteClip("still.json", 2, true, 0, 0);
    // With fixedDuration false the duration is a fraction of the source clip's length: 0.5 of 2 s
    // gives a fade of 1 s.
    Write("fade.controller.json", R"({
      "parameters": [{"name": "Go", "type": "Trigger"}],
      "states": [{"name": "Still", "clip": "still.json"}, {"name": "B", "clip": "b.json"}],
      "transitions": [{"from": "Still", "to": "B", "conditions": [{"parameter": "Go"}],
                       "duration": 0.5, "fixedDuration": false}]})");
    Animator* a = MakeCharacter("fade.controller.json");
    Run(0.1f);
    a->SetTrigger("Go");
    Run(0.01f);  // the fade starts; it moves on from the next update
    Run(0.25f);  // a quarter of the 1 s fade (half of the 2 s source)
    ASSERT_TRUE(a->IsInTransition());
    // Still holds 0 and B holds 40, so the yaw is 40 times the fade's progress: 0.25 gives 10
    // degrees. A frame moves it by 0.4, so the tolerance of 0.3 catches a fade that is one frame
    // early or late.
    EXPECT_NEAR(HipsYaw(a), 10, 0.3f);
    Run(0.25f);
    EXPECT_NEAR(HipsYaw(a), 20, 0.3f);
    Run(0.55f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_NEAR(HipsYaw(a), 40, 1e-3);
}

TEST_F(AnimatorStateMachine, AnyStateTransitionsComeFirstAndRestartTheirTargetOnlyWhenAllowed) {
    for (bool toSelf : {false, true}) {
        SCOPED_TRACE(toSelf ? "can transition to self" : "cannot transition to self");
        Animator* a = WithTransitions(std::string(R"({"from": "AnyState", "to": "B", "duration": 0,
                                                      "conditions": [{"parameter": "Go"}], "canTransitionToSelf": )") +
                                      (toSelf ? "true" : "false") + R"(},
                                     {"from": "A", "to": "A", "duration": 0, "conditions": [{"parameter": "Go"}]})");
        Run(0.1f);
        a->SetTrigger("Go");
        Run(0.01f);
        ASSERT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("B"))
            << "the any-state transition wins over A's own";
        // Takes B well past 0.05, so that a smaller normalized time after the second trigger can
        // only come from a restart.
        Run(0.3f);
        a->SetTrigger("Go");
        Run(0.01f);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo().NormalizedTime < 0.05f, toSelf);
        EXPECT_EQ(a->GetBool("Go"), !toSelf) << "an unused trigger stays set";
        scene.Destroy(a->gameObject());
        Run(0.01f);
    }
}

TEST_F(AnimatorStateMachine, DisabledAnimatorHoldsItsPoseAndTimeAndGoesOnWhenEnabled) {
    Animator* a =
        WithTransitions(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Go"}], "duration": 0})");
    Transform* hips = Bone(a, "Hips");
    Run(0.3f);
    // A copy of the rotation at 0.3 s, about 27 degrees. The later checks compare exactly, since a
    // disabled animator must not write to the bone at all.
    const Quaternion held = hips->localRotation();
    a->setEnabled(false);
    a->SetTrigger("Go");  // parameters still take values
    Run(1.0f);
    EXPECT_EQ(hips->localRotation(), held);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().NormalizedTime, 0.3f, 1e-4);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("A"));

    a->Play("A", 0.5f);  // a disabled animator can be sent to a state; it shows it once enabled
    Run(0.2f);
    EXPECT_EQ(hips->localRotation(), held);

    a->setEnabled(true);
    // The first update after enabling starts from A at 0.5, finds Go still set and switches with
    // no fade, so the pose shown is B's 40 degrees and not A's 45.
    Run(0.01f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("B")) << "the trigger set while disabled fires";
    EXPECT_NEAR(HipsYaw(a), 40, 1e-3);
}

TEST_F(AnimatorStateMachine, MissingBonesWarnOnceAndTheOthersStillAnimate) {
    // Both Hips keys hold 30 degrees, so the yaw is the same at whatever time it is read. Tail and
    // Wing.L are not on the rig, and a single warning has to name them both, however many frames
    // run.
    Write("odd.json", R"({"length": 1, "loop": true, "bones": {
        "Hips": {"rotation": {"keys": [[0, 0, 30, 0], [1, 0, 30, 0]]}},
        "Tail": {"rotation": {"keys": [[0, 0, 0, 0]]}},
        "Wing.L": {"position": {"keys": [[0, 1, 2, 3]]}}}})");
    Write("odd.controller.json", R"({"states": [{"name": "Odd", "clip": "odd.json"}]})");
    Animator* a = MakeCharacter("odd.controller.json", "Critter");
    Run(0.5f);
    EXPECT_NEAR(HipsYaw(a), 30, 1e-3);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_TRUE(
        log.Contains("Animator on \"Critter\": no bone named \"Tail\", \"Wing.L\" under it; the curves of "
                     "those bones are skipped"));
}

TEST_F(AnimatorStateMachine, DestroyedBonesAreLookedUpAgain) {
    Animator* a = WithTransitions(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]})");
    Run(0.1f);
    // The model is swapped: the old Hips go, a new one takes the name.
    scene.Destroy(Bone(a, "Hips")->gameObject());
    // A frame without any Hips: the animator has to get through it, and its time runs on.
    Run(0.01f);
    // Placed directly under the character, where HipsYaw looks for it.
    GameObject* hips = scene.CreateGameObject("Hips", a->transform());
    Run(0.25f);
    // The frames add up to 0.1 + 0.01 + 0.25 = 0.36 s of A, so the new bone joins at the current
    // time, 32.4 degrees, and not at the clip's start.
    EXPECT_NEAR(HipsYaw(a), 0.36f * 90, 0.5f);
    EXPECT_EQ(hips->transform(), Bone(a, "Hips"));
}

TEST_F(AnimatorStateMachine, UnknownParametersAndWrongTypesWarnOnceEach) {
    Animator* a = WithTransitions(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]})");
    // The same two mistakes are repeated over three frames, yet each must be logged a single time.
    for (int i = 0; i < 3; ++i) {
        a->SetFloat("Nope", 1);
        a->SetBool("Level", true);
        Run(0.01f);
    }
    EXPECT_FLOAT_EQ(a->GetFloat("Level"), 0.25f) << "a wrong-typed call changes nothing";
    EXPECT_EQ(log.Count("Animator on \"Walker\": no parameter \"Nope\""), 1);
    EXPECT_EQ(log.Count("Animator on \"Walker\": parameter \"Level\" is a Float, not a Bool"), 1);
    EXPECT_EQ(a->GetInteger(Animator::StringToHash("Count")), 2);
    EXPECT_TRUE(a->HasParameter("Gate"));
    EXPECT_FALSE(a->HasParameter("Nope"));
}

}  // namespace
