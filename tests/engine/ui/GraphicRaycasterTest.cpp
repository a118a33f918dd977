// Screens switch their input with the raycaster on their canvas: switched off, a press on the screen does
// nothing and goes on to the canvas below it, then to the joystick; a canvas without one takes presses.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace {

class GraphicRaycasterTest : public tipsy::test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Input::Reset();
        GameObject* menu = MakeCanvas(0, "Menu");
        menuButton = AddButton(menu, {100, 100, 400, 200}, menuClicks);
        GameObject* failed = MakeCanvas(5, "Failed");
        raycaster = failed->AddComponent<GraphicRaycaster>();
        // The failed screen's restart button covers the menu's button.
        restart = AddButton(failed, {0, 0, 1080, 600}, restartClicks);
        stick = scene.CreateGameObject("Joystick")->AddComponent<Joystick>();
        Step();
    }
    void TearDown() override {
        Input::Reset();
        UITest::TearDown();
    }
    Button* AddButton(GameObject* canvas, Rect at, int& clicks) {
        auto* button = MakeImage(canvas, "Button", at)->gameObject()->AddComponent<Button>();
        button->AddListener([&clicks] { ++clicks; });
        return button;
    }

    GraphicRaycaster* raycaster = nullptr;
    Button* menuButton = nullptr;
    Button* restart = nullptr;
    Joystick* stick = nullptr;
    int menuClicks = 0;
    int restartClicks = 0;
};

TEST_F(GraphicRaycasterTest, APressOnAScreenWhoseRaycasterIsOffFallsThrough) {
    Tap({200, 200});
    EXPECT_EQ(restartClicks, 1);
    EXPECT_EQ(menuClicks, 0);

    raycaster->setEnabled(false);
    Tap({200, 200});
    EXPECT_EQ(restartClicks, 1) << "the switched-off screen takes nothing";
    EXPECT_EQ(menuClicks, 1) << "the canvas below takes the press";

    Input::PointerDown(0, {800, 400});
    EXPECT_EQ(restartClicks, 1);
    EXPECT_TRUE(stick->IsActive()) << "where nothing below takes it, the joystick does";
    Input::PointerUp(0, {800, 400});

    raycaster->setEnabled(true);
    Input::PointerDown(0, {800, 400});
    EXPECT_FALSE(stick->IsActive());
    Input::PointerUp(0, {800, 400});
    EXPECT_EQ(restartClicks, 2) << "switched on again, the screen takes presses";
}

TEST_F(GraphicRaycasterTest, AButtonThatSwitchesItsScreenOffTakesNoSecondTap) {
    restart->AddListener([this] { raycaster->setEnabled(false); });
    Tap({800, 300});
    Tap({800, 300});
    EXPECT_EQ(restartClicks, 1);
    // A press that began while the screen was on and ends after it went off clicks nothing either.
    raycaster->setEnabled(true);
    Input::PointerDown(0, {800, 300});
    raycaster->setEnabled(false);
    Input::PointerUp(0, {800, 300});
    EXPECT_EQ(restartClicks, 1);
}

TEST_F(GraphicRaycasterTest, ACanvasNestedInASwitchedOffScreenIsOffToo) {
    GameObject* popup = scene.CreateGameObject("Popup", raycaster->transform());
    popup->AddComponent<Canvas>()->sortingOrder = 9;
    int popupClicks = 0;
    AddButton(popup, {700, 1500, 200, 200}, popupClicks);
    Tap({800, 1600});
    EXPECT_EQ(popupClicks, 1);
    raycaster->setEnabled(false);
    Tap({800, 1600});
    EXPECT_EQ(popupClicks, 1);
    popup->AddComponent<GraphicRaycaster>();
    Tap({800, 1600});
    EXPECT_EQ(popupClicks, 2) << "its own raycaster decides for it";
}

}  // namespace
