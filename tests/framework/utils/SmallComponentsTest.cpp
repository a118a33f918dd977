// The one-purpose components: frame-rate requests, self-deactivation, the Y spinner and the pick-up idle
// animation (bob, pulse, spin, and what switching each off puts back).
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "framework/utils/DisableOnPlay.h"
#include "framework/utils/FrameRate.h"
#include "framework/utils/PowerUpAnimation.h"
#include "framework/utils/SimpleRotator.h"
#include "framework/utils/TargetFPSController.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace Classes::Core::Utils;

// Runs the small components in the fixture's scene: AddComponent creates one, Step or StepSeconds
// moves the clock and the frames, and the checks read the object's transform or the application's
// frame rate. Checks made before the first step separate work done on creation from work done by a
// frame. PowerUpAnimationTest gives its tests an object with an uneven position and a scale of 2,
// so a value put back to the start placement cannot be mistaken for a default one.
class SmallComponentsTest : public tipsy::test::SceneTest {
protected:
    // The target frame rate is static and outlives the scene, so it goes back to -1 after each
    // test, even one that failed; otherwise a 60 left here would reach whichever test runs next.
    ~SmallComponentsTest() override { Application::setTargetFrameRate(-1); }
};

TEST_F(SmallComponentsTest, TargetFPSControllerAsksOnCreationAndFrameRateBeforeItsFirstFrame) {
    Application::setTargetFrameRate(-1);
    scene.CreateGameObject()->AddComponent<TargetFPSController>();
    EXPECT_EQ(Application::targetFrameRate(), 60);

    // Clears the 60 left by the first half; without this the check before the step would fail.
    Application::setTargetFrameRate(-1);
    scene.CreateGameObject()->AddComponent<FrameRate>();
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Step();
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST_F(SmallComponentsTest, DisableOnPlayDeactivatesItsObjectWhenCreated) {
    GameObject* marker = scene.CreateGameObject("Marker");
    GameObject* child = scene.CreateGameObject("Child", marker->transform());
    marker->AddComponent<DisableOnPlay>();
    // No step comes before this check, so the object must already be inactive when AddComponent
    // returns.
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(SmallComponentsTest, SimpleRotatorSpinsAboutItsOwnYAtItsSpeed) {
    GameObject* go = scene.CreateGameObject("Spinner");
    go->transform()->setLocalRotation(Quaternion::Euler(90, 0, 0));  // its own Y now points along world -Z
    auto* rotator = go->AddComponent<SimpleRotator>();
    EXPECT_EQ(rotator->speed, 10);
    rotator->speed = 45;
    Step(60, 1.0f / 30.0f);  // two seconds: 90 degrees
    // Multiplying the spin on the right turns the object about its own tilted Y. With the factors
    // swapped it would turn about the parent's Y and end in a different orientation.
    EXPECT_EQ(go->transform()->localRotation(), Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 90, 0));
}

class PowerUpAnimationTest : public tipsy::test::SceneTest {
protected:
    // The scene belongs to the base class and go has a member initializer, so both exist before
    // this body runs. The placement is set before the component is added, and the tests take it as
    // the start placement. The two cycles differ in length, so a mix-up of the durations would
    // show.
    PowerUpAnimationTest() {
        go->transform()->setLocalPosition({1, 2, 3});
        go->transform()->setLocalScale({2, 2, 2});
        anim = go->AddComponent<PowerUpAnimation>();
        anim->yOffsetCycleDuration = 4;
        anim->scaleCycleDuration = 8;
    }
    GameObject* go = scene.CreateGameObject("PowerUp");
    PowerUpAnimation* anim = nullptr;
};

TEST_F(PowerUpAnimationTest, BobsAndPulsesOnTheGameClockAroundItsStartPlacement) {
    struct Case {
        float time, y, scale;
    };
    // Bob: amplitude 1 over 4 s; pulse: 0.5 to 1.5 of the start scale over 8 s.
    for (Case c : {Case{1, 3, 2 * 1.3535534f}, Case{2, 2, 2 * 1.5f}, Case{3, 1, 2 * 1.3535534f},
                   Case{6, 2, 2 * 0.5f}}) {
        // The table holds absolute times, so only the difference is stepped and the rows must stay
        // in ascending order. At 1 s the bob is a quarter through its cycle: 2 + sin(90°) = 3. The
        // pulse is an eighth through: 1 + 0.5 * sin(45°) = 1.35355, times the start scale of 2.
        StepSeconds(c.time - Time::time(), 0.05f);
        ASSERT_NEAR(Time::time(), c.time, 1e-4f);
        EXPECT_NEAR(go->transform()->localPosition().y, c.y, 1e-3f) << c.time;
        EXPECT_EQ(go->transform()->localPosition().x, 1);
        EXPECT_NEAR(go->transform()->localScale().x, c.scale, 1e-3f) << c.time;
    }
}

TEST_F(PowerUpAnimationTest, ZeroCycleDurationsHoldTheStartPlacement) {
    // A cycle of zero seconds has no phase to compute, and dividing by it would give no usable
    // number; the object must keep its start values instead.
    anim->yOffsetCycleDuration = 0;
    anim->scaleCycleDuration = 0;
    StepSeconds(1.3f);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
}

TEST_F(PowerUpAnimationTest, SpinsAboutItsOwnOrTheWorldAxes) {
    anim->rotationSpeedsInDegreePerSecond = {0, 0, 90};
    const Quaternion tilted = Quaternion::Euler(0, 90, 0);
    for (auto type : {PowerUpAnimation::RotationType::SelfAxis, PowerUpAnimation::RotationType::WorldAxis}) {
        // Each round starts again from the same tilt, otherwise the second axis type would add its
        // turn to the result of the first.
        go->transform()->setLocalRotation(tilted);
        anim->rotationType = type;
        Step(20, 0.05f);  // one second: 90 degrees about z
        // A turn about a world axis is multiplied on the left of the start rotation, one about the
        // object's own axis on the right. The tilt about y makes the two results differ.
        const Quaternion expected = type == PowerUpAnimation::RotationType::WorldAxis
                                        ? Quaternion::Euler(0, 0, 90) * tilted
                                        : tilted * Quaternion::Euler(0, 0, 90);
        EXPECT_EQ(go->transform()->localRotation(), expected) << static_cast<int>(type);
    }
}

TEST_F(PowerUpAnimationTest, SwitchingAnAnimationOffPutsBackWhatItChanged) {
    anim->rotationSpeedsInDegreePerSecond = {0, 45, 0};
    // One second is a quarter of the bob, an eighth of the pulse and 45 degrees of spin, so all
    // three have something to put back.
    Step(20, 0.05f);
    EXPECT_TRUE(anim->GetAnimateYOffset());
    anim->SetAnimateYOffset(false);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3));
    anim->SetAnimateScale(false);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
    anim->SetAnimateRotation(false);
    EXPECT_EQ(go->transform()->localRotation(), Quaternion::identity());
    EXPECT_FALSE(anim->GetAnimateScale() || anim->GetAnimateYOffset() || anim->GetAnimateRotation());

    Step(20, 0.05f);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3)) << "switched-off animations stay off";
    EXPECT_EQ(go->transform()->localRotation(), Quaternion::identity());

    // A single frame is enough for the bob to act again. Only a difference is checked, because the
    // offset depends on where the clock stands in the cycle.
    anim->SetAnimateYOffset(true);
    Step();
    EXPECT_NE(go->transform()->localPosition(), Vector3(1, 2, 3));
}
