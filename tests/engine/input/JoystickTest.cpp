// The floating joystick's rules as the player relies on them: the base under the finger while held, the
// input from the drag (normalising, the axis option, the dead zone, the cut to length 1), the handle's
// place, Free(), IsAvailable releasing, headings from atan2 in [0, 360) or NaN, keyboard and stick steering,
// and presses taken by the UI never reaching the joystick.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/input/Haptics.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

class JoystickTest : public tipsy::test::SceneTest {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        Input::Reset();
        GameObject* root = scene.CreateGameObject("Joystick");
        // The base hangs under the joystick and the handle under the base, so hiding the base
        // hides the handle and moving it carries the handle along.
        base = scene.CreateGameObject("Base", root->transform());
        handle = scene.CreateGameObject("Handle", base->transform());
        stick = root->AddComponent<Joystick>();
        stick->Base = base;
        stick->Handle = handle;
        // Size 300 on a 540 x 960 screen (half the reference size): a radius of 75 pixels.
        stick->Size = 300;
        // The first frame runs only after base, handle and size are assigned.
        Step();
    }
    // Keys and fingers are static state, and one left down would steer the next test.
    void TearDown() override { Input::Reset(); }

    // Presses at the centre and drags by (dx, dy) base radii.
    void Drag(float dx, float dy) {
        Input::PointerDown(0, centre);
        Input::PointerMove(0, centre + Vector2(dx, dy) * 75.0f);
    }

    Joystick* stick = nullptr;
    GameObject* base = nullptr;
    GameObject* handle = nullptr;
    const Vector2 centre{200, 300};
};

TEST_F(JoystickTest, BaseShowsUnderTheFingerWhileHeldAndTheHandleFollows) {
    EXPECT_FALSE(stick->IsActive());
    EXPECT_FALSE(base->activeSelf()) << "floating: hidden until pressed";
    stick->HandleRange = 0.5f;
    Drag(0.6f, 0.8f);
    EXPECT_TRUE(stick->IsActive());
    // The base stands where the press began, not where the drag went.
    EXPECT_EQ(base->transform()->position(), Vector3(200, 300, 0));
    EXPECT_EQ(stick->Direction(), Vector2(0.6f, 0.8f));
    // input x radius x handle range from the centre.
    EXPECT_EQ(handle->transform()->position(), Vector3(200 + 0.6f * 75 * 0.5f, 300 + 0.8f * 75 * 0.5f, 0));

    Input::PointerUp(0, centre);
    EXPECT_FALSE(stick->IsActive());
    EXPECT_EQ(stick->Direction(), Vector2::zero());
    EXPECT_EQ(handle->transform()->position(), Vector3(200, 300, 0)) << "the handle returns to the centre";
}

TEST_F(JoystickTest, InputRulesTable) {
    struct Case {
        const char* what;
        bool normalize;
        AxisOptions axis;
        float deadZone;
        Vector2 drag;
        Vector2 expected;
    };
    // Lengths are in base radii. A drag of (0.3, 0.4) is 0.5 long, and a dead zone of 0.5 must be
    // exceeded, not just reached. (3, 4) is 5 long and is cut to (0.6, 0.8). In the last case
    // (0.3, 0.4) is normalised to (0.6, 0.8) and cut to (0.6, 0), which passes 0.5; without
    // normalising first, 0.3 would not, and normalising after the cut would give (1, 0).
    const Case cases[] = {
        {"inside the dead zone gives nothing", false, AxisOptions::Both, 0.3f, {0.2f, 0}, {0, 0}},
        {"exactly on the dead zone gives nothing", false, AxisOptions::Both, 0.5f, {0.3f, 0.4f}, {0, 0}},
        {"normalising lifts a small drag to full length first",
         true,
         AxisOptions::Both,
         0.3f,
         {0.2f, 0},
         {1, 0}},
        {"normalising keeps the direction", true, AxisOptions::Both, 0.3f, {0.06f, 0.08f}, {0.6f, 0.8f}},
        {"beyond the dead zone the drag is kept",
         false,
         AxisOptions::Both,
         0.1f,
         {0.3f, -0.4f},
         {0.3f, -0.4f}},
        {"longer than the base is cut to length 1", false, AxisOptions::Both, 0, {3, 4}, {0.6f, 0.8f}},
        {"horizontal option drops the vertical part",
         false,
         AxisOptions::Horizontal,
         0,
         {0.5f, 0.7f},
         {0.5f, 0}},
        {"vertical option drops the horizontal part",
         false,
         AxisOptions::Vertical,
         0,
         {0.5f, 0.7f},
         {0, 0.7f}},
        {"the axis is cut before the dead zone test",
         false,
         AxisOptions::Horizontal,
         0.2f,
         {0.1f, 0.9f},
         {0, 0}},
        {"normalise, then cut the axis, then the dead zone",
         true,
         AxisOptions::Horizontal,
         0.5f,
         {0.3f, 0.4f},
         {0.6f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings change on a joystick already running, so they have to take effect with the
        // next press and not only at its start.
        stick->NormalizeInput = c.normalize;
        stick->AxisOptions = c.axis;
        stick->DeadZone = c.deadZone;
        Drag(c.drag.x, c.drag.y);
        // No frame is stepped after the drag: the direction must be current right after the
        // pointer event.
        EXPECT_EQ(stick->Direction(), c.expected) << stick->Direction().x << ", " << stick->Direction().y;
        EXPECT_TRUE(stick->IsActive()) << "held, even with no input";
        Input::PointerUp(0, centre);
    }
}

TEST_F(JoystickTest, HeadingsComeFromAtan2InTheRangeZeroTo360) {
    struct Case {
        Vector2 drag;
        float heading;
    };
    // Headings start at straight up and grow clockwise, so right is 90. Left comes out of atan2 as
    // -90 and is lifted by 360 to 270.
    const Case cases[] = {
        {{0, 1}, 0},    {{1, 0}, 90}, {{0, -1}, 180},        {{-1, 0}, 270},
        {{-1, 1}, 315}, {{1, 1}, 45}, {{-0.5f, -0.5f}, 225}, {{0.5f, -0.866025f}, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drag.x << ", " << c.drag.y);
        Drag(c.drag.x, c.drag.y);
        EXPECT_NEAR(stick->CalculateYRotationByCurrentDirection(), c.heading, 1e-3f);
        Input::PointerUp(0, centre);
    }
    // A hair left of straight up is just under 360, never 360 itself.
    Drag(-1e-6f, 1);
    // The angle is about -0.00006 degrees. Adding 360 lands so close to 360 that float rounding
    // matters, and the result must still stay below it.
    float almostUp = stick->CalculateYRotationByCurrentDirection();
    EXPECT_GE(almostUp, 0);
    EXPECT_LT(almostUp, 360);
    Input::PointerUp(0, centre);
    // NaN compares unequal even to itself, so only isnan can detect it.
    EXPECT_TRUE(std::isnan(stick->CalculateYRotationByCurrentDirection())) << "no input, no heading";
    stick->DeadZone = 0.5f;
    // This drag is about 0.14 long, well inside the dead zone of 0.5.
    Drag(0.1f, 0.1f);
    EXPECT_TRUE(std::isnan(stick->CalculateYRotationByCurrentDirection())) << "inside the dead zone";
}

TEST_F(JoystickTest, SettingUnavailableReleasesAndIgnoresTheFingerUntilAvailableAgain) {
    Drag(0.5f, 0.5f);
    ASSERT_TRUE(stick->IsActive());
    // Besides refusing input, this switches off the joystick's object and lets go of the finger,
    // which Input still regards as down.
    stick->SetIsAvailable(false);
    EXPECT_FALSE(stick->IsAvailable());
    EXPECT_FALSE(stick->gameObject()->activeSelf());
    EXPECT_FALSE(stick->IsActive());
    EXPECT_EQ(stick->Direction(), Vector2::zero());
    EXPECT_FALSE(base->activeSelf());
    EXPECT_EQ(handle->transform()->position(), base->transform()->position());

    Input::PointerMove(0, centre + Vector2(75, 0));
    EXPECT_EQ(stick->Direction(), Vector2::zero()) << "the finger that was down no longer steers";
    // Lifting the finger makes the next drag a new press, the only thing that may take hold again.
    Input::PointerUp(0, centre);

    stick->SetIsAvailable(true);
    Drag(0, -1);
    EXPECT_TRUE(stick->IsActive());
    EXPECT_EQ(stick->Direction(), Vector2(0, -1));
}

TEST_F(JoystickTest, FreeHidesTheBaseWhileTheFingerStaysDown) {
    Drag(1, 0);
    // Unlike becoming unavailable, this only drops the present hold; the next press works without
    // any further call.
    stick->Free();
    EXPECT_FALSE(stick->IsActive());
    EXPECT_FALSE(base->activeSelf());
    Input::PointerMove(0, centre + Vector2(0, 75));
    EXPECT_FALSE(stick->IsActive()) << "dragging does not bring the base back";
    Input::PointerUp(0, centre);
    Drag(0, 1);
    EXPECT_TRUE(stick->IsActive()) << "the next press does";
}

TEST_F(JoystickTest, KeysAndTheLeftStickSteerWhileHeld) {
    // One key from the letters and one from the arrows: both sets add up to (1, 1), which is then
    // cut to length 1 and gives a heading of 45.
    Input::SetKey(KeyCode::D, true);
    Input::SetKey(KeyCode::UpArrow, true);
    // Keys and the gamepad stick are picked up when a frame runs, whereas pointer events act at
    // once.
    Step();
    EXPECT_TRUE(stick->IsActive());
    EXPECT_NEAR(stick->CalculateYRotationByCurrentDirection(), 45, 1e-3f);
    EXPECT_NEAR(stick->Direction().magnitude(), 1, 1e-5f) << "a diagonal of two keys is cut to length 1";
    // Keys have no finger position, so the base takes a fixed place on the screen: (270, 192)
    // here.
    EXPECT_EQ(base->transform()->position(), Vector3(0.5f * 540, 0.2f * 960, 0));
    // Both keys go up before the gamepad part, so that the stick alone steers there.
    Input::SetKey(KeyCode::D, false);
    Input::SetKey(KeyCode::UpArrow, false);
    Step();
    EXPECT_FALSE(stick->IsActive());

    Input::SetGamepadConnected(true);
    Input::SetGamepadStick({0.1f, 0.1f});
    Step();
    EXPECT_FALSE(stick->IsActive()) << "stick noise below the pad's own dead zone is no input";
    Input::SetGamepadStick({-0.8f, 0});
    Step();
    EXPECT_TRUE(stick->IsActive());
    EXPECT_NEAR(stick->CalculateYRotationByCurrentDirection(), 270, 1e-3f);
    // The stick's tilt is kept as it is: 0.8 is not stretched to full length.
    EXPECT_EQ(stick->Direction(), Vector2(-0.8f, 0));
    Input::SetGamepadStick({0, 0});
    Step();
    EXPECT_FALSE(stick->IsActive());
}

TEST_F(JoystickTest, TheUiTakesPressesFirstAndKeyboardTapsNeverMoveTheJoystick) {
    std::vector<PointerPhase> uiSaw;
    // A button in the lower half of the screen.
    int ui = Input::AddPointerConsumer(PointerPriority::UI, [&](const PointerEvent& e) {
        uiSaw.push_back(e.Phase);
        // Returning true keeps the event from the joystick. A press is kept only below y = 480,
        // while moves and releases are kept wherever they happen.
        return e.Phase != PointerPhase::Down || e.Position.y < 480;
    });
    // The UI takes the press, and it must then see the rest of the gesture too.
    Input::PointerDown(0, {200, 100});
    Input::PointerMove(0, {260, 100});
    Input::PointerUp(0, {260, 100});
    EXPECT_FALSE(stick->IsActive());
    EXPECT_EQ(uiSaw, (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Move, PointerPhase::Up}));

    Input::PointerDown(1, {200, 700});
    EXPECT_TRUE(stick->IsActive()) << "a press the UI leaves goes on to the joystick";
    Input::PointerUp(1, {200, 700});

    // The finger before this also passed through the consumer, so the list is emptied to count the
    // tap alone.
    uiSaw.clear();
    Input::SetKey(KeyCode::Space, true);
    EXPECT_TRUE(Input::tapDown());
    EXPECT_FALSE(stick->IsActive());
    EXPECT_EQ(uiSaw.size(), 1u) << "Space reaches the UI as a tap";
    Input::SetKey(KeyCode::Space, false);
    // The consumer refers to the local list, so it has to be removed before the test ends. Its
    // absence also shows that Enter goes unused rather than falling through to the joystick.
    Input::RemovePointerConsumer(ui);
    Input::SetKey(KeyCode::Return, true);
    Step();
    EXPECT_FALSE(stick->IsActive()) << "with no UI, Enter still does not press the joystick";
}

TEST_F(JoystickTest, ASecondFingerDoesNotTakeOverAndTouchAreaLimitsWherePressesStart) {
    Drag(1, 0);
    // The first finger keeps its hold: neither the second one's movement nor its release may
    // change anything.
    Input::PointerDown(1, {500, 900});
    Input::PointerMove(1, {100, 100});
    EXPECT_EQ(stick->Direction(), Vector2(1, 0));
    Input::PointerUp(1, {100, 100});
    EXPECT_TRUE(stick->IsActive());
    Input::PointerUp(0, centre);

    // The area is given as fractions of the screen, so half the height is y = 480, and a press at
    // 800 starts outside it.
    stick->TouchAreaMax = {1, 0.5f};
    Input::PointerDown(2, {270, 800});
    EXPECT_FALSE(stick->IsActive()) << "above the touch area";
    Input::PointerUp(2, {270, 800});
}

// Runs without the joystick fixture, so it resets Input itself at both ends.
TEST(Input, PressesAndReleasesLastOneFrameAndVibrationIsRecorded) {
    Input::Reset();
    Input::SetKey(KeyCode::W, true);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    // A new frame ends the one-frame press but not the held state.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    Input::SetKey(KeyCode::W, false);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_EQ(Input::KeyboardDirection(), Vector2::zero());

    // The -1 values show whether the handler was called at all, since no real pulse would report
    // them.
    float strength = -1, seconds = -1;
    Input::SetVibrationHandler([&](float s, float t) {
        strength = s;
        seconds = t;
    });
    Haptics::Play(HapticType::Failure);
    // Only the first pulse has gone out, because no time passes after the call.
    EXPECT_EQ(Input::vibrationCount(), 1);
    EXPECT_GT(strength, 0.5f);
    EXPECT_GT(seconds, 0.1f);
    Haptics::Play(HapticType::Selection);
    EXPECT_LT(strength, 0.5f) << "a selection tick is lighter than a failure";
    EXPECT_EQ(Haptics::lastPlayed(), HapticType::Selection);
    // The handler captures local variables, so it must be removed before they go out of scope.
    Input::SetVibrationHandler(nullptr);
    Input::Reset();
}

}  // namespace
