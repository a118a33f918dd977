// The bots' thumb on the on-screen joystick: it presses where it is told, drags the joystick towards a world
// heading as a finger would, and lets go, so the joystick reports what a player's thumb would make it report.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "game/autopilot/Thumb.h"
#include "tests/support/SceneFixture.h"

namespace tipsy::test {
namespace {

using Classes::Impl::Autopilot::Thumb;

class ThumbTest : public SceneTest {
protected:
    ThumbTest() {
        engine::Screen::SetSize(540, 960);
        engine::Input::Reset();
        engine::GameObject* go = scene.CreateGameObject("Joystick");
        engine::GameObject* base = scene.CreateGameObject("Base", go->transform());
        stick = go->AddComponent<engine::Joystick>();
        stick->Base = base;
        stick->Handle = scene.CreateGameObject("Handle", base->transform());
        Step();
    }
    ~ThumbTest() override { engine::Input::Reset(); }

    engine::Joystick* stick = nullptr;
};

TEST_F(ThumbTest, SteeringHoldsTheJoystickAtTheHeadingAndReleasingLetsItGo) {
    Thumb thumb(7);
    const float headings[] = {0, 45, 90, 180, 270, 350};
    for (float heading : headings) {
        SCOPED_TRACE(heading);
        thumb.Steer(*stick, {270, 200}, heading, 0.8f);
        Step();
        EXPECT_TRUE(stick->IsActive());
        EXPECT_NEAR(engine::Mathf::DeltaAngle(stick->CalculateYRotationByCurrentDirection(), heading), 0, 0.5f);
        EXPECT_NEAR(stick->Direction().magnitude(), 0.8f, 0.01f);
    }
    thumb.Release();
    Step();
    EXPECT_FALSE(stick->IsActive());
    EXPECT_FALSE(thumb.IsDown());
}

TEST_F(ThumbTest, AThumbGoneLetsGoOfWhatItHeld) {
    {
        Thumb thumb(7);
        thumb.Steer(*stick, {270, 200}, 90, 1);
        Step();
        EXPECT_TRUE(stick->IsActive());
    }
    Step();
    EXPECT_FALSE(stick->IsActive());
}

}  // namespace
}  // namespace tipsy::test
