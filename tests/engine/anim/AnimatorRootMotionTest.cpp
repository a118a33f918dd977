// Root motion and update modes: the distance walked is the clip's root velocity times the time played
// times the speeds, in the character's own frame, only while root motion is applied; one-shot clips stop
// moving when they end; a move receiver takes the motion instead; the three update modes take their times.
#include <gtest/gtest.h>

#include "engine/anim/AnimatorMoveReceiver.h"
#include "tests/engine/anim/AnimatorFixture.h"

using namespace engine;

namespace {

// Counts the motion handed to it, and moves the object only when asked to.
class MotionTaker : public Behaviour, public AnimatorMoveReceiver {
public:
    bool Apply = false;
    int Calls = 0;
    Vector3 Total;
    void OnAnimatorMove(Animator& a) override {
        ++Calls;
        Total += a.deltaPosition();
        if (Apply) a.ApplyBuiltinRootMotion();
    }
};

}  // namespace

TIPSY_COMPONENT(MotionTaker);

namespace {

class AnimatorRootMotion : public tipsy::test::AnimatorFixture {
protected:
    void SetUp() override {
        AnimatorFixture::SetUp();
        WriteClip("walk.json", 1, true, 0, 0, {0, 0, 1.2f});
        WriteClip("turn.json", 2, true, 0, 0, {0, 0, 0}, {0, 45, 0});
        WriteClip("lunge.json", 1, false, 0, 0, {0, 0, 2});
        Write("walker.controller.json", R"({
          "parameters": [{"name": "WalkAnimationSpeed", "type": "Float", "default": 1}],
          "states": [{"name": "Walk", "clip": "walk.json", "speedParameter": "WalkAnimationSpeed"},
                     {"name": "Turn", "clip": "turn.json"},
                     {"name": "Lunge", "clip": "lunge.json"}]})");
    }
};

struct SpeedCase {
    float AnimatorSpeed, Multiplier, Seconds;
};

class RootMotionDistance : public AnimatorRootMotion, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(RootMotionDistance, IsClipVelocityTimesTimeTimesSpeed) {
    const SpeedCase& c = GetParam();
    Animator* a = MakeCharacter("walker.controller.json");
    a->ApplyRootMotion = true;
    a->Speed = c.AnimatorSpeed;
    a->SetFloat("WalkAnimationSpeed", c.Multiplier);
    Run(c.Seconds);
    const float expected = 1.2f * c.Seconds * c.AnimatorSpeed * c.Multiplier;
    EXPECT_NEAR(a->transform()->position().z, expected, 1e-3f);
    EXPECT_NEAR(a->transform()->position().x, 0, 1e-5f);
    EXPECT_NEAR(a->velocity().z, 1.2f * c.AnimatorSpeed * c.Multiplier, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, RootMotionDistance,
                         ::testing::Values(SpeedCase{1, 1, 2}, SpeedCase{0.5f, 1, 2}, SpeedCase{2, 1, 1.5f},
                                           SpeedCase{1, 1.5f, 3}, SpeedCase{0, 1, 1}));

TEST_F(AnimatorRootMotion, MovesOnlyWhileAppliedButReportsTheDeltaAlways) {
    Animator* a = MakeCharacter("walker.controller.json");
    a->transform()->setEulerAngles({0, 90, 0});  // heading +X: the clip's forward becomes world +X
    Run(1.0f);
    EXPECT_EQ(a->transform()->position(), Vector3::zero());
    EXPECT_NEAR(a->deltaPosition().x, 1.2f * 0.01f, 1e-5f);

    a->ApplyRootMotion = true;
    Run(1.0f);
    a->ApplyRootMotion = false;
    Run(0.5f);
    EXPECT_NEAR(a->transform()->position().x, 1.2f, 1e-3f);
    EXPECT_NEAR(a->transform()->position().z, 0, 1e-3f);
}

TEST_F(AnimatorRootMotion, AngularVelocityTurnsTheCharacter) {
    Animator* a = MakeCharacter("walker.controller.json");
    a->ApplyRootMotion = true;
    a->Play("Turn");
    Run(1.0f);
    EXPECT_NEAR(a->transform()->eulerAngles().y, 45, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(a->deltaRotation(), Quaternion::identity()), 0.45f, 1e-3f);
}

TEST_F(AnimatorRootMotion, OneShotClipStopsMovingAtItsEnd) {
    Animator* a = MakeCharacter("walker.controller.json");
    a->ApplyRootMotion = true;
    a->Play("Lunge");
    Run(3.0f);
    EXPECT_NEAR(a->transform()->position().z, 2, 1e-3f);
    EXPECT_EQ(a->deltaPosition(), Vector3::zero());
}

TEST_F(AnimatorRootMotion, CrossFadeBlendsTheVelocities) {
    Write("fade.controller.json", R"({
      "parameters": [{"name": "Go", "type": "Trigger"}],
      "states": [{"name": "Walk", "clip": "walk.json"}, {"name": "Lunge", "clip": "lunge.json"}],
      "transitions": [{"from": "Walk", "to": "Lunge", "conditions": [{"parameter": "Go"}], "duration": 0.5}]})");
    Animator* a = MakeCharacter("fade.controller.json");
    Run(0.1f);
    a->SetTrigger("Go");
    Run(0.01f);
    Run(0.25f);
    // Halfway through the fade, between 1.2 and 2 units per second.
    EXPECT_NEAR(a->velocity().z, 1.6f, 0.02f);
}

TEST_F(AnimatorRootMotion, MoveReceiverTakesTheMotionInstead) {
    Animator* a = MakeCharacter("walker.controller.json");
    a->ApplyRootMotion = true;
    auto* taker = a->gameObject()->AddComponent<MotionTaker>();
    Run(1.0f);
    EXPECT_EQ(taker->Calls, 100);
    EXPECT_NEAR(taker->Total.z, 1.2f, 1e-3f);
    EXPECT_EQ(a->transform()->position(), Vector3::zero());

    taker->Apply = true;
    Run(1.0f);
    EXPECT_NEAR(a->transform()->position().z, 1.2f, 1e-3f);

    taker->setEnabled(false);  // a disabled receiver hands the motion back
    Run(1.0f);
    EXPECT_NEAR(a->transform()->position().z, 2.4f, 1e-3f);
    EXPECT_EQ(taker->Calls, 200);
}

struct ModeCase {
    AnimatorUpdateMode Mode;
    float TimeScale;
    float Expected;  // normalized time after 10 frames of 0.03 s
};

class AnimatorUpdateModes : public AnimatorRootMotion, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(AnimatorUpdateModes, TakeTheirOwnTime) {
    const ModeCase& c = GetParam();
    Animator* a = MakeCharacter("walker.controller.json");
    a->UpdateMode = c.Mode;
    a->ApplyRootMotion = true;
    Time::setTimeScale(c.TimeScale);
    Step(10, 0.03f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().NormalizedTime, c.Expected, 1e-4f);
    EXPECT_NEAR(a->transform()->position().z, 1.2f * c.Expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, AnimatorUpdateModes,
                         ::testing::Values(ModeCase{AnimatorUpdateMode::Normal, 1, 0.3f},
                                           ModeCase{AnimatorUpdateMode::Normal, 0.5f, 0.15f},
                                           ModeCase{AnimatorUpdateMode::Normal, 0, 0},
                                           ModeCase{AnimatorUpdateMode::UnscaledTime, 0, 0.3f},
                                           ModeCase{AnimatorUpdateMode::UnscaledTime, 0.5f, 0.3f},
                                           // Whole fixed steps of 0.02 s: 15 of them in 0.3 s, 7 in 0.15 s.
                                           ModeCase{AnimatorUpdateMode::AnimatePhysics, 1, 0.3f},
                                           ModeCase{AnimatorUpdateMode::AnimatePhysics, 0.5f, 0.14f}));

}  // namespace
