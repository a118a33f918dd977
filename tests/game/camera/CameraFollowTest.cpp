// The follow step: where the camera sits and how it turns with the default parameters, in the customization
// and completed states, with the followed object's own parameters, after the player's death (the falling
// body leads), without smoothing, and with a custom default field of view; and the hooks through which the
// level and the player reach the camera.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/CameraFollowParams.h"
#include "game/levels/LevelHost.h"
#include "tests/game/camera/CameraFixture.h"
#include "tests/game/characters/PlayerFixture.h"
#include "tests/support/GameContent.h"

using namespace engine;
using namespace tipsy::test;
using Classes::Impl::GameState;
using Classes::Impl::Cameras::CameraFollowParams;
using Classes::Impl::Levels::LevelHost;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// The angle between the camera's rotation and the given Euler angles, degrees.
float AngleTo(const Transform* t, Vector3 euler) {
    return Quaternion::Angle(t->rotation(), Quaternion::Euler(euler));
}

TEST_F(CameraTest, WithTheDefaultParametersTheCameraSits21AboveAnd20BehindWithA21DegreePitch) {
    controller->FollowShouldLookAtTarget = false;
    Wake();
    controller->FollowSmoothRotation = 1000;
    EXPECT_EQ(controller->DefaultFollowParams.CameraFollowPositionOffset, Vector3(0, 21, -20));
    StepSeconds(2);
    ExpectNear(cameraObject->transform()->position(), Vector3(2, 32.5f, -17), 1e-3f, "offset from the walker");
    EXPECT_LT(AngleTo(cameraObject->transform(), {21, 0, 0}), 0.01f) << "pitched 21 degrees down";
}

TEST_F(CameraTest, AFollowStepWithoutSmoothingLandsPositionAndFieldOfViewAtOnce) {
    auto* own = walker->AddComponent<CameraFollowParams>();
    own->CameraFollowPositionOffset = {0, 10, -8};
    own->CameraFollowFOV = 50;
    Wake();
    Step();
    walker->transform()->setPosition({40, 11.5f, 70});
    LevelHost::CallUpdateFollow(false);
    EXPECT_GT((cameraObject->transform()->position() - Vector3(40, 21.5f, 62)).magnitude(), 1)
        << "a smoothed step only moves part of the way";
    LevelHost::CallUpdateFollow(true);
    EXPECT_EQ(cameraObject->transform()->position(), Vector3(40, 21.5f, 62));
    EXPECT_FLOAT_EQ(camera->FieldOfView, 50);
}

TEST_F(CameraTest, ACustomDefaultFieldOfViewReplacesTheCamerasOwnFromTheNextFrame) {
    Wake();
    EXPECT_FLOAT_EQ(controller->DefaultFOV(), 32) << "the camera's own when created";
    StepSeconds(1);
    EXPECT_NEAR(camera->FieldOfView, 32, 1e-3f) << "-1 leaves it";
    controller->CustomDefaultFov = 60;
    Step();
    EXPECT_FLOAT_EQ(controller->DefaultFOV(), 60);
    StepSeconds(1);
    EXPECT_NEAR(camera->FieldOfView, 60, 1e-2f);
}

// The camera moves in the loop of the animation that moves the walker: every frame, in the frames that run
// a physics step, or (with unscaled time) not at all.
TEST_F(CameraTest, TheCameraFollowsInTheLoopOfTheWalkersAnimation) {
    auto* animator = walker->AddComponent<Animator>();
    Wake();
    const AnimatorUpdateMode modes[] = {AnimatorUpdateMode::Normal, AnimatorUpdateMode::AnimatePhysics,
                                        AnimatorUpdateMode::UnscaledTime};
    for (AnimatorUpdateMode mode : modes) {
        animator->UpdateMode = mode;
        int framesWithAStep = 0, framesWithout = 0;
        // Frames of a third of a physics step: some run one, some none.
        for (int i = 0; i < 12; ++i) {
            walker->transform()->setPosition(walker->transform()->position() + Vector3(3, 0, 0));
            const Vector3 before = cameraObject->transform()->position();
            const float fixedBefore = Time::fixedTime();
            Step(1, Time::fixedDeltaTime() / 3);
            const bool stepped = Time::fixedTime() != fixedBefore;
            (stepped ? framesWithAStep : framesWithout) += 1;
            const bool moved = cameraObject->transform()->position() != before;
            const bool expected = mode == AnimatorUpdateMode::Normal ||
                                  (mode == AnimatorUpdateMode::AnimatePhysics && stepped);
            EXPECT_EQ(moved, expected) << "mode " << static_cast<int>(mode) << ", frame " << i
                                       << (stepped ? " with" : " without") << " a physics step";
        }
        EXPECT_GT(framesWithAStep, 0);
        EXPECT_GT(framesWithout, 0);
    }
}

struct StateCase {
    GameState State;
    bool LooksAtWalker;
    Vector3 Offset;  // from the walker
};

// Customization has parameters of its own; completion turns to the fixed rotation; play looks ahead.
TEST_F(CameraTest, TheStateChoosesTheParametersAndWhetherTheCameraLooksAtTheWalker) {
    controller->CustomizationFollowParams = {{0, 3, -6}, {10, 180, 0}, nullptr, -1, false};
    Wake();
    controller->FollowSmoothRotation = 1000;
    controller->FollowLookAtForwardDistance = 2;
    const StateCase cases[] = {{GameState::Gameplay, true, {0, 21, -20}},
                               {GameState::Customization, false, {0, 3, -6}},
                               {GameState::Completed, false, {0, 21, -20}}};
    for (const StateCase& c : cases) {
        const std::string name(engine::FieldCodec<GameState>::NameOf(c.State));
        state = c.State;
        StepSeconds(2);
        const Transform* t = cameraObject->transform();
        ExpectNear(t->position(), Vector3(2, 11.5f, 3) + c.Offset, 1e-3f, name);
        const Vector3 ahead = Vector3(2, 11.5f, 5) - t->position();
        const float offAhead = Vector3::Angle(t->forward(), ahead);
        const Vector3 fixed = c.State == GameState::Customization ? Vector3(10, 180, 0) : Vector3(21, 0, 0);
        if (c.LooksAtWalker) {
            EXPECT_LT(offAhead, 0.05f) << name << ": looks 2 ahead of the walker";
        } else {
            EXPECT_LT(AngleTo(t, fixed), 0.05f) << name << ": the fixed rotation";
        }
    }
}

TEST_F(CameraTest, TheFollowedObjectsOwnParametersWinWithTheirSmoothingAndTheStartHeight) {
    auto* own = walker->AddComponent<CameraFollowParams>();
    own->CameraFollowPositionOffset = {1, 5, -5};
    own->UseCameraY = true;
    own->CustomSmoothPosition = 2;  // slow: after a second it is still far off
    Wake();
    StepSeconds(1);
    const Vector3 goal(3, 30, -2);  // x and z from the walker, the height the camera started at
    const float halfway = (cameraObject->transform()->position() - goal).magnitude();
    EXPECT_GT(halfway, 0.5f) << "its own slow smoothing";
    own->CustomSmoothPosition = -1;
    StepSeconds(2);
    ExpectNear(cameraObject->transform()->position(), goal, 1e-3f, "the controller's smoothing takes over");
}

// A portrait picture is narrow: looking straight at a walker who runs to the right, the camera sees under
// five units of floor ahead of him. The shipped tuning turns it towards a point ahead of him instead.
TEST_F(CameraTest, WithTheShippedTuningASidewaysRunKeepsThePathAheadInView) {
    UseGameContent();
    Screen::SetSize(540, 960);
    Wake();  // the bundled remote values arrive
    EXPECT_GT(controller->FollowLookAtForwardDistance, 1) << "shipped tuning";
    walker->transform()->setRotation(Quaternion::Euler(0, 90, 0));  // heading right (+X)
    for (float t = 0; t < 4; t += 1.0f / 60) {
        walker->transform()->setPosition(walker->transform()->position() + Vector3(2.5f / 60, 0, 0));
        Step();
    }
    const Vector3 at = walker->transform()->position();
    const auto inView = [&](Vector3 p) {
        const Vector3 v = camera->WorldToViewportPoint(p);
        return v.z > 0 && v.x > 0.02f && v.x < 0.98f && v.y > 0.02f && v.y < 0.98f;
    };
    EXPECT_TRUE(inView(at)) << "the walker";
    EXPECT_TRUE(inView(at + Vector3(7, 0, 0))) << "the path 7 units ahead";
    const float ahead = camera->WorldToViewportPoint(at + Vector3(7, 0, 0)).x;
    controller->FollowLookAtForwardDistance = 0.1f;  // looking at the walker himself
    StepSeconds(2);
    EXPECT_FALSE(inView(walker->transform()->position() + Vector3(7, 0, 0)))
        << "without the look ahead the path leaves the picture (was at " << ahead << ")";
}

TEST_F(CameraTest, TheLevelAndThePlayerReachTheCameraThroughTheirHosts) {
    controller->DeathColorInvertEffectSettings.Delay = 0.1f;
    controller->DeathColorInvertEffectSettings.In.Time = 0.25f;
    Wake();
    LevelHost* level = LevelHost::Find();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->CameraTransform(), cameraObject->transform());
    EXPECT_FLOAT_EQ(level->DeathColorInvertInEndTime(), 0.35f);
    EXPECT_EQ(Classes::Impl::Characters::PlayerHost::CallCameraPosition(), cameraObject->transform()->position());
}

// After a death the camera's x and z follow the ragdoll's central body while its height stays with the
// player's own object, and it keeps looking at the body, ahead along the way the player was walking
// whichever way the body faces.
class CameraOnPlayerTest : public CameraTest {
protected:
    CameraOnPlayerTest() {
        NameGameLayers();
        rig = BuildCharacterRig(scene, "Player", {0, 11.5f, 0});
        player = AddPlayer(rig);
        rig.Activate();
    }
    CharacterRig rig;
    Classes::Impl::Characters::Player* player = nullptr;
};

TEST_F(CameraOnPlayerTest, AfterDeathTheCameraFollowsTheFallingBodyInXAndZ) {
    Wake();
    controller->FollowSmoothRotation = 1000;
    controller->FollowLookAtForwardDistance = 2;
    StepSeconds(1);
    EXPECT_EQ(controller->FollowTarget.get(), rig.Root) << "the player replaces the scene's target";
    ExpectNear(cameraObject->transform()->position(), {0, 32.5f, -20}, 1e-3f, "alive");
    rig.Root->transform()->setRotation(Quaternion::Euler(0, 90, 0));
    StepSeconds(1);
    player->SetIsDead(true);
    rig.Root->transform()->setRotation(Quaternion::Euler(0, -30, 0));
    rig.Hips->setIsKinematic(true);
    rig.Hips->transform()->setPosition({3, 4, 6});
    rig.Hips->transform()->setRotation(Quaternion::Euler(80, 200, 0));
    StepSeconds(2);
    const Transform* t = cameraObject->transform();
    ExpectNear(t->position(), {3, 32.5f, -14}, 1e-2f, "dead");
    const Vector3 aheadOfTheBody = Vector3(3, 4, 6) + Vector3(2, 0, 0) - t->position();
    EXPECT_LT(Vector3::Angle(t->forward(), aheadOfTheBody), 0.05f)
        << "looks 2 ahead of the body along the last heading he walked";
}

}  // namespace
