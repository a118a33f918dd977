// The controller's transitions and the screens' buttons: the orders the game's flow relies on, the stars of
// the completed screen, the failed screen's single restart tap and its death reasons.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/drunk/SoberMode.h"
#include "game/levels/Level.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/UIController.h"
#include "ui/UIGameplay.h"
#include "ui/UILoading.h"
#include "ui/UIScreens.h"
#include "ui/customization/UICustomization.h"

using namespace engine;
using namespace Classes::UI;
using Classes::Impl::Levels::Level;

namespace {

// Runs the controller's transitions between real screens and checks which screen is up and what
// the host was asked for, in order. The fixture wires five screens, a restart button and a blinker
// into one scene, and the host's hooks write their names into the shared call list. A test starts
// a transition, steps to just before or just after a slide or blink ends, and compares. The slide
// and blink times set in the fixture therefore decide the waits in the tests and have to be
// changed together with them.
class UIControllerTest : public tipsy::test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The input state is static and outlives a test, so it is reset here and again in
        // TearDown; a finger left down would otherwise reach the next test.
        Input::Reset();
        MakeHost();
        level = scene.CreateGameObject("Level")->AddComponent<Level>();
        host->CurrentLevel = [this] { return level; };
        menu = MakeScreen<UIMainMenu>("MainMenu");
        AddPanel(menu, "Title", {0, 600}, {0, 1300}, true, true, 0.3f);
        gameplay = MakeScreen<UIGameplay>("Gameplay");
        failed = MakeScreen<UIFailed>("Failed");
        // The restart test counts on these times: its callback comes at the 0.1 s peak, and the
        // menu then waits the 0.4 s hold.
        failed->RestartBlinkInfo.InTime = 0.1f;
        failed->RestartBlinkInfo.FadedTime = 0.4f;
        failed->RestartBlinkInfo.OutTime = 0.2f;
        failed->DeathReasonText = MakeRect(failed->gameObject(), "Reason", {0.5f, 0.5f}, {0.5f, 0.5f},
                                           {0.5f, 0.5f}, {0, 200}, {900, 120})
                                      ->gameObject()
                                      ->AddComponent<Text>();
        failed->DeathReasonWaterText = "Splash!";
        failed->DeathReasonObstacleText = "Ouch!";
        restart = MakeImage(failed->gameObject(), "Restart", {240, 300, 600, 180})->gameObject()->AddComponent<Button>();
        // The click finds its target by component and method name, so these strings must match the
        // class and its method.
        restart->onClickCalls.push_back({failed->gameObject(), "UIFailed", "OnClick"});
        completed = MakeScreen<UICompleted>("Completed");
        customization = MakeScreen<UICustomization>("Customization");
        AddPanel(customization, "Rows", {0, 0}, {-1100, 0}, true, true, 0.2f);
        GameObject* blinkCanvas = MakeCanvas(90, "Blinker");
        MakeImage(blinkCanvas, "Overlay", {0, 0, 1080, 1920})->gameObject()->AddComponent<UIBlinker>();
        controller = scene.CreateGameObject("UIController")->AddComponent<UIController>();
        controller->UIMainMenu = menu;
        controller->UIGameplay = gameplay;
        controller->UIFailed = failed;
        controller->UICompleted = completed;
        controller->UICustomization = customization;
        // The screens and the blinker get one frame to start up. The list is cleared after it, so
        // that tests see only the calls they cause.
        Step();
        calls.Clear();
    }
    void TearDown() override {
        Input::Reset();
        ScreenTest::TearDown();
    }

    Level* level = nullptr;
    UIMainMenu* menu = nullptr;
    UIGameplay* gameplay = nullptr;
    UIFailed* failed = nullptr;
    UICompleted* completed = nullptr;
    UICustomization* customization = nullptr;
    UIController* controller = nullptr;
    Button* restart = nullptr;
};

TEST_F(UIControllerTest, EveryScreenStartsHidden) {
    for (Behaviour* s : std::initializer_list<Behaviour*>{menu, gameplay, failed, completed, customization})
        EXPECT_FALSE(s->gameObject()->activeSelf()) << s->gameObject()->name();
}

// The menu slides for 0.3 s and the customization screen for 0.2 s. The next screen appears only
// when the old one has gone, so the waits of 0.35 s and 0.25 s each end just past a slide.
TEST_F(UIControllerTest, TheMainMenuSlidesOutBeforeTheNextScreenComesAndBackAfterIt) {
    menu->Show();
    EXPECT_EQ(calls.Calls, std::vector<std::string>{"OnMainMenuShow"}) << "sober mode hears of the menu";
    StepSeconds(0.4f);
    controller->MainMenuToCustomization();
    // Straight after the call the menu is still sliding out, so the next screen must not be up
    // yet.
    EXPECT_FALSE(customization->gameObject()->activeSelf());
    StepSeconds(0.35f);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_TRUE(customization->gameObject()->activeSelf());
    EXPECT_EQ(calls.Calls, (std::vector<std::string>{"OnMainMenuShow", "OnMainMenuHide", "CustomizeClick"}));

    controller->CustomizationToMainMenu([this] { calls.Add("menu callback"); });
    StepSeconds(0.25f);
    EXPECT_FALSE(customization->gameObject()->activeSelf());
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_EQ(calls.Calls.back(), "OnMainMenuShow");
    // The last two entries fix the order: the caller's callback first, then the menu's own hook.
    EXPECT_EQ(calls.Calls[calls.Calls.size() - 2], "menu callback") << "the callback runs before the menu shows";
}

// The swap happens inside the call, with no step before the checks. Each reason picks its own
// text.
TEST_F(UIControllerTest, DeathShowsTheFailedScreenWithItsReasonAtOnce) {
    using Reason = UIController::DeathReason;
    for (auto [reason, text] : {std::pair{Reason::FallIntoWater, "Splash!"}, {Reason::CollisionWithObstacle, "Ouch!"}}) {
        gameplay->ShowWithoutAnimation();
        controller->GameplayToFailed(reason);
        EXPECT_FALSE(gameplay->gameObject()->activeSelf());
        EXPECT_TRUE(failed->gameObject()->activeSelf());
        EXPECT_EQ(failed->DeathReasonText->text, text);
    }
    // Clears the reference to the text, so the call below passes only if a screen without a
    // caption is accepted.
    failed->DeathReasonText = {};
    failed->SetDeathReason(Reason::FallIntoWater);  // no text: nothing to do
}

// The tap at 540, 390 is the middle of the restart button: 240 + 600 / 2 and 300 + 180 / 2. The
// first tap switches the screen's input off, so the second adds nothing to the list.
TEST_F(UIControllerTest, RestartTakesOneTapAndTheMenuSlidesInWhenTheBlinkHasHeld) {
    controller->GameplayToFailed(UIController::DeathReason::FallIntoWater);
    Step();
    Tap({540, 390});
    Tap({540, 390});
    EXPECT_EQ(calls.Calls, (std::vector<std::string>{"ShowSquareIfNeeded", "HideSquare"}))
        << "the second tap lands on a screen whose input is off";
    // Just past the 0.1 s it takes the blink to reach its peak, where the restart is reported.
    StepSeconds(0.12f);
    EXPECT_EQ(calls.Calls.back(), "OnFailedRestartClicked") << "at the blink's peak";

    // The failed screen goes at once, while the menu is held back for the 0.4 s faded time: still
    // hidden after 0.35 s, up after 0.45 s.
    controller->FailedToMainMenu({});
    EXPECT_FALSE(failed->gameObject()->activeSelf());
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    StepSeconds(0.35f);
    EXPECT_FALSE(menu->gameObject()->activeSelf()) << "waits the blink's faded time";
    StepSeconds(0.1f);
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_EQ(calls.Calls.back(), "OnMainMenuShowStarted");

    // A second death reuses the same screen. If showing it did not restore the input, this tap
    // would be lost and the last call would still be the menu's.
    controller->GameplayToFailed(UIController::DeathReason::FallIntoWater);
    Step();
    Tap({540, 390});
    EXPECT_EQ(calls.Calls.back(), "HideSquare") << "showing again switches its input back on";
}

// The two buttons have separate switches: the host's hook for customizing and a flag on the menu
// for help. A change to either shows after one frame, without showing the menu again.
TEST_F(UIControllerTest, TheMenuShowsItsCustomizeButtonByTheABTestAndItsHelpByItsFlag) {
    GameObject* help = MakeRect(menu->gameObject(), "Help", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10})->gameObject();
    GameObject* customize = MakeRect(menu->gameObject(), "Customize", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10})->gameObject();
    menu->HelpButton = help;
    menu->CustomizeButton = customize;
    bool useCustomization = false;
    // Captured by reference, so setting the local variable further down changes what the hook
    // answers.
    host->ABTestUseCustomization = [&useCustomization] { return useCustomization; };
    menu->ShowWithoutAnimation();
    Step();
    EXPECT_FALSE(help->activeSelf());
    EXPECT_FALSE(customize->activeSelf());
    menu->HelpButtonVisible = true;
    useCustomization = true;
    Step();
    EXPECT_TRUE(help->activeSelf());
    EXPECT_TRUE(customize->activeSelf());
}

// The handler is called directly and the whole sequence is in the list when it returns, with the
// restart of the level's flow last. The disabled raycaster is what keeps a second tap out.
TEST_F(UIControllerTest, ContinueRunsItsStepsInOrderAndTakesNoSecondTap) {
    controller->GameplayToCompleted();
    EXPECT_TRUE(completed->gameObject()->activeSelf());
    completed->OnContinueClick();
    EXPECT_EQ(calls.Calls, (std::vector<std::string>{"PlayRandomScene", "ShowSquareIfNeeded", "HideSquare",
                                                     "StartFadeOut", "OnCompletedContinueClick"}));
    EXPECT_FALSE(completed->GetComponent<GraphicRaycaster>()->enabled());
}

TEST_F(UIControllerTest, WithoutAHookTheMenuTellsTheScenesSoberModeAndItsButtonAsksForTheVideo) {
    // With both hooks emptied the menu has to find the sober mode in the scene by itself; left in
    // place, they would only record their names.
    host->OnMainMenuShow = nullptr;
    host->OnMainMenuHide = nullptr;
    auto* sober = scene.CreateGameObject("Sober")->AddComponent<Classes::Impl::Drunk::SoberMode>();
    GameObject* button = MakeRect(menu->gameObject(), "Sober", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10})->gameObject();
    // Off beforehand, so that finding it active after Show proves that the sober mode switched it
    // on.
    button->SetActive(false);
    sober->RWButton = button;
    sober->IsRewardedVideoAvailable = [] { return true; };
    std::string asked;
    // Keeps just the context it is asked with and runs neither callback, so the test ends at the
    // request for the video.
    sober->ShowRewardedVideo = [&asked](const std::string& context, std::function<void()>, std::function<void()>) {
        asked = context;
    };
    menu->Show();
    EXPECT_TRUE(button->activeSelf()) << "sober mode offers its button when the menu shows";
    menu->OnSoberClick();
    EXPECT_EQ(asked, "PlaySober");
}

// Holding the finger for three frames gives one report. The finger is lifted between the stages,
// so each stage begins with a new touch.
TEST_F(UIControllerTest, TheFirstTouchOnTheJoystickIsReportedOnceUntilRearmed) {
    auto* stick = scene.CreateGameObject("Joystick")->AddComponent<Joystick>();
    auto* receiver = scene.CreateGameObject("FirstInput")->AddComponent<UIInitialInputReceiver>();
    receiver->Joystick = stick;
    Step();
    EXPECT_TRUE(calls.Calls.empty());
    Input::PointerDown(0, {540, 900});
    Step(3);
    EXPECT_EQ(calls.Calls, std::vector<std::string>{"OnInitialInputReceived"});
    Input::PointerUp(0, {540, 900});
    receiver->IsInitialInputReceived = false;  // the game controller re-arms it at the main menu
    // The receiver is armed again here, so the joystick's availability is all that can hold the
    // report back.
    stick->SetIsAvailable(false);
    Input::PointerDown(0, {540, 900});
    Step();
    EXPECT_EQ(calls.Calls.size(), 1u) << "an unavailable joystick is no first touch";
    Input::PointerUp(0, {540, 900});
    // The ignored touch must not have used up the arming: the next one on an available joystick is
    // reported, bringing the count to two.
    stick->SetIsAvailable(true);
    Input::PointerDown(0, {540, 900});
    Step();
    EXPECT_EQ(calls.Calls.size(), 2u);
    Input::PointerUp(0, {540, 900});
}

}  // namespace
