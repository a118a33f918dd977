// Root motion and update modes: the distance walked is the clip's root velocity times the time played
// times the speeds, in the character's own frame, only while root motion is applied; one-shot clips stop
// moving when they end; keyed root curves carry the character along their path and loop on from where
// they ended; a move receiver takes the motion instead; the three update modes take their times.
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
        // A stagger: out to the right and back, to the left and back, one unit ahead each second.
        Write("sway.json", R"({"length": 2, "loop": true, "root": {"position": {"keys":
          [[0, 0, 0, 0], [0.5, 0.3, 0, 0.5], [1, 0, 0, 1], [1.5, -0.3, 0, 1.5], [2, 0, 0, 2]]}}})");
        // A heading that wavers 30 degrees to the left and comes back.
        Write("weave.json", R"({"length": 2, "loop": true, "root": {"rotation": {"keys":
          [[0, 0, 0, 0], [1, 0, -30, 0], [2, 0, 0, 0]]}}})");
        Write("walker.controller.json", R"({
          "parameters": [{"name": "WalkAnimationSpeed", "type": "Float", "default": 1},
                         {"name": "Go", "type": "Trigger"}],
          "states": [{"name": "Walk", "clip": "walk.json", "speedParameter": "WalkAnimationSpeed"},
                     {"name": "Turn", "clip": "turn.json"},
                     {"name": "Lunge", "clip": "lunge.json"},
                     {"name": "Sway", "clip": "sway.json"},
                     {"name": "Weave", "clip": "weave.json"}],
          "transitions": [{"from": "Sway", "to": "Walk", "conditions": [{"parameter": "Go"}], "duration": 0.5}]})");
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

struct CurveCase {
    float AnimatorSpeed, Seconds;
    Vector3 Expected;  // where the sway curve has carried the root
};

class RootCurvePath : public AnimatorRootMotion, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(RootCurvePath, FollowsTheCurveAtThePlaybackSpeed) {
    const CurveCase& c = GetParam();
    Animator* a = MakeCharacter("walker.controller.json");
    a->ApplyRootMotion = true;
    a->Play("Sway");
    a->Speed = c.AnimatorSpeed;
    Run(c.Seconds);
    EXPECT_LT(Vector3::Distance(a->transform()->position(), c.Expected), 1e-4f)
        << a->transform()->position() << " after " << c.Seconds << " s at speed " << c.AnimatorSpeed;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RootCurvePath,
    ::testing::Values(CurveCase{1, 0.5f, {0.3f, 0, 0.5f}}, CurveCase{1, 1, {0, 0, 1}},
                      CurveCase{1, 1.25f, {-0.15f, 0, 1.25f}},
                      // A whole loop: back on the line, the loop's distance ahead; then on past the seam.
                      CurveCase{1, 2, {0, 0, 2}}, CurveCase{1, 2.5f, {0.3f, 0, 2.5f}},
                      CurveCase{1, 6, {0, 0, 6}},
                      // Speed 2 covers the same path in half the time, speed 0.5 in twice the time.
                      CurveCase{2, 0.25f, {0.3f, 0, 0.5f}}, CurveCase{2, 1, {0, 0, 2}},
                      CurveCase{2, 1.25f, {0.3f, 0, 2.5f}}, CurveCase{0.5f, 1, {0.3f, 0, 0.5f}},
                      // Played backwards it walks the path back, through the seam behind the start.
                      CurveCase{-1, 0.5f, {-0.3f, 0, -0.5f}}));

TEST_F(AnimatorRootMotion, OneLongUpdateOverTheLoopSeamMovesAsManySmallOnes) {
    Animator* a = MakeCharacter("walker.controller.json");
    a->ApplyRootMotion = true;
    a->Play("Sway");
    Run(1.0f);
    a->Advance(1.5f);  // from 1 s to 2.5 s: the seam at 2 inside one update (longer than a frame may be)
    EXPECT_LT(Vector3::Distance(a->deltaPosition(), {0.3f, 0, 1.5f}), 1e-4f) << a->deltaPosition();
    EXPECT_LT(Vector3::Distance(a->transform()->position(), {0.3f, 0, 2.5f}), 1e-4f);
    a->Advance(4.25f);  // two whole loops and a quarter: 6.75 s
    EXPECT_LT(Vector3::Distance(a->transform()->position(), {0.15f, 0, 6.75f}), 1e-4f)
        << a->transform()->position();
}

TEST_F(AnimatorRootMotion, RootCurvesMoveInTheCharactersOwnFrameAndTurnHim) {
    Animator* a = MakeCharacter("walker.controller.json");
    a->ApplyRootMotion = true;
    a->transform()->setEulerAngles({0, 90, 0});  // facing +X: his right is world -Z
    a->Play("Sway");
    Run(0.5f);
    EXPECT_LT(Vector3::Distance(a->transform()->position(), {0.5f, 0, -0.3f}), 1e-4f);

    a->transform()->setEulerAngles({0, 0, 0});
    a->Play("Weave");
    Run(1.0f);
    EXPECT_NEAR(a->transform()->eulerAngles().y, 330, 0.05f);
    Run(1.0f);
    const float yaw = a->transform()->eulerAngles().y;
    EXPECT_NEAR(yaw > 180 ? yaw - 360 : yaw, 0, 0.05f)
        << "a full loop of the weave ends on the first heading";
}

TEST_F(AnimatorRootMotion, CrossFadeBlendsCurveAndVelocityByWeight) {
    Animator* a = MakeCharacter("walker.controller.json");
    a->Play("Sway");
    Run(0.1f);
    a->SetTrigger("Go");
    Run(0.01f);
    Run(0.25f);
    // Halfway through the fade: the sway's (0.6, 0, 1) units a second and the walk's (0, 0, 1.2) in equal
    // parts.
    EXPECT_NEAR(a->velocity().x, 0.3f, 0.02f);
    EXPECT_NEAR(a->velocity().z, 1.1f, 0.01f);
}

TEST_F(AnimatorRootMotion, HermiteRootCurveKeepsItsPaceThroughTheLoopSeam) {
    // Evenly spaced keys of a steady walk: a smooth curve through them is the straight line, the seam too.
    Write("steady.json", R"({"length": 1, "loop": true, "root": {"position": {"interpolation": "Hermite",
      "keys": [[0, 0, 0, 0], [0.25, 0, 0, 0.3], [0.5, 0, 0, 0.6], [0.75, 0, 0, 0.9], [1, 0, 0, 1.2]]}}})");
    Write("steady.controller.json", R"({"states": [{"name": "Walk", "clip": "steady.json"}]})");
    Animator* a = MakeCharacter("steady.controller.json");
    a->ApplyRootMotion = true;
    for (int frame = 1; frame <= 150; ++frame) {
        Run(0.01f);
        ASSERT_NEAR(a->velocity().z, 1.2f, 1e-2f) << "frame " << frame;
    }
    EXPECT_NEAR(a->transform()->position().z, 1.8f, 1e-3f);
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

TEST_F(AnimatorRootMotion, AReceiverAddedOrDestroyedWhileItWalksTakesOrHandsBackTheMotion) {
    Animator* a = MakeCharacter("walker.controller.json");
    a->ApplyRootMotion = true;
    Run(0.5f);
    EXPECT_NEAR(a->transform()->position().z, 0.6f, 1e-3f);

    auto* taker = a->gameObject()->AddComponent<MotionTaker>();
    Run(0.5f);
    EXPECT_EQ(taker->Calls, 50);
    EXPECT_NEAR(a->transform()->position().z, 0.6f, 1e-3f);

    scene.Destroy(taker);
    Run(0.5f);
    EXPECT_NEAR(a->transform()->position().z, 1.2f, 0.02f);  // from the frame after the destruction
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
