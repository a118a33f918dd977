// The frame drivers: a headless run plays the sandbox without ever starting SDL (no video, no GL); the
// window driver pauses the game on focus loss, letterboxes a resized window to the portrait picture (which
// the canvases cover) and writes F12 screenshots into the data directory.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/app/HeadlessDriver.h"
#include "engine/app/WindowedDriver.h"
#include "engine/app/sandbox/SandboxWalker.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Asset.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DataDirectory.h"
#include "engine/render/WaveDistortionEffect.h"
#include "engine/ui/Canvas.h"
#include "tests/support/GameContent.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// Records what reaches a component from the driver: the pause calls in their order, and the number
// of updates, which stands still while the game is paused.
class PauseRecorder : public Behaviour {
public:
    std::vector<bool> Calls;
    int Updates = 0;
    void OnApplicationPause(bool paused) override { Calls.push_back(paused); }
    void Update() override { ++Updates; }
};

class DriverTest : public tipsy::test::SceneTest {
protected:
    // Input is static state, so keys or touches left by an earlier test are dropped before this
    // one starts, and TearDown() does the same afterwards.
    void SetUp() override {
        tipsy::test::UseGameContent();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        scene.Clear();
    }
    // Queues a window event that takes effect when the driver's next Frame() reads it. Only the
    // kind and the window id are filled in, so after a size change the new size has to come from
    // the window itself.
    static void Push(Uint8 windowEvent, SDL_Window* window) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        e.window.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&e);
    }
};

TEST_F(DriverTest, HeadlessSandboxPlaysWithoutStartingSdl) {
    // SDL_WasInit answers for the whole process, so this must hold before the driver exists for
    // the same check after the run to mean anything.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    HeadlessDriver driver({.Frames = 120});
    ASSERT_TRUE(LoadScene("scenes/sandbox.json", scene));
    auto* walker = scene.FindObjectOfType<SandboxWalker>();
    auto* wave = scene.FindObjectOfType<WaveDistortionEffect>(true);
    ASSERT_TRUE(walker && wave);
    Vector3 start = walker->transform()->position();

    driver.Attach(scene);
    // The keys are set directly in Input, with no SDL event, which is how a headless run can be
    // steered. D stays down for all 120 frames.
    Input::SetKey(KeyCode::D, true);  // steer right, the walker walks
    Input::SetKey(KeyCode::E, true);  // and the image effect comes on
    // Run returns the number of frames it played; 120 of them at 1/60 s each make the 2.0 s
    // expected of the clock below.
    EXPECT_EQ(driver.Run(scene), 120);
    Input::SetKey(KeyCode::D, false);

    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u) << "a headless run never touches SDL, its video or GL";
    EXPECT_TRUE(Application::isHeadless());
    EXPECT_EQ(Time::frameCount(), 120);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 2.0f) << "the virtual clock advanced 1/60 s per frame";
    EXPECT_GT(walker->transform()->position().x, start.x + 2) << "walked towards +X";
    // A turn of 90 degrees about y faces +X, so the walker looks the way he moved.
    EXPECT_NEAR(walker->transform()->eulerAngles().y, 90, 1);
    EXPECT_TRUE(wave->enabled());
    EXPECT_GT(wave->TimeX, 1.5f) << "the effect's per-frame callback ran on the null renderer";
    EXPECT_GT(driver.backend().stats().DrawCalls, 0) << "one blit per frame, counted but not drawn";
}

TEST_F(DriverTest, FocusLossPausesTheGameUntilItComesBack) {
    WindowedDriver driver({.VirtualClock = true});
    ASSERT_TRUE(driver.Open());
    auto* recorder = scene.CreateGameObject("Recorder")->AddComponent<PauseRecorder>();
    driver.Attach(scene);
    // One frame before the focus is lost gives the update count a baseline to compare with.
    ASSERT_TRUE(driver.Frame());
    int updates = recorder->Updates;

    Push(SDL_WINDOWEVENT_FOCUS_LOST, driver.window()->handle());
    ASSERT_TRUE(driver.Frame());
    EXPECT_TRUE(Application::isPaused());
    EXPECT_EQ(recorder->Calls, std::vector<bool>{true});
    // A second frame with no new event: the pause has to last by itself. The exact list of calls
    // checked at the end also shows that it was not announced again.
    driver.Frame();
    EXPECT_EQ(recorder->Updates, updates) << "nothing steps while paused";

    Push(SDL_WINDOWEVENT_FOCUS_GAINED, driver.window()->handle());
    ASSERT_TRUE(driver.Frame());
    EXPECT_FALSE(Application::isPaused());
    EXPECT_EQ(recorder->Calls, (std::vector<bool>{true, false}));
    // The frame that reads the returning focus also steps the game, so the count rises by exactly
    // one.
    EXPECT_EQ(recorder->Updates, updates + 1);
}

TEST_F(DriverTest, AResizedWindowKeepsThePortraitPictureAndLetterboxesTheRest) {
    WindowedDriver driver({.VirtualClock = true});
    ASSERT_TRUE(driver.Open());
    driver.Attach(scene);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    // At 960 high the 540 by 960 picture keeps its full size, and the 460 spare columns split into
    // two bars of 230.
    SDL_SetWindowSize(driver.window()->handle(), 1000, 960);
    // Pushed by hand so that the test does not depend on the video driver to announce the new
    // size.
    Push(SDL_WINDOWEVENT_SIZE_CHANGED, driver.window()->handle());
    ASSERT_TRUE(driver.Frame());
    int dw = 0, dh = 0;
    driver.window()->DrawableSize(dw, dh);
    ASSERT_EQ(dw, 1000) << "the offscreen driver resizes its surface";
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_EQ(driver.backend()->ScreenTarget().ViewportX, 230);

    // Now the width is the limit: the picture stays 540 by 960, and the 240 spare rows leave 120
    // above and 120 below.
    SDL_SetWindowSize(driver.window()->handle(), 540, 1200);
    Push(SDL_WINDOWEVENT_SIZE_CHANGED, driver.window()->handle());
    ASSERT_TRUE(driver.Frame());
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_EQ(driver.backend()->ScreenTarget().ViewportY, 120);

    // Canvases follow the picture: at twice the size they are scaled twice as much.
    auto* hud = scene.CreateGameObject("Hud")->AddComponent<Canvas>();
    hud->gameObject()->AddComponent<CanvasScaler>();
    // Twice 540 by 960 has the same shape, so no bars remain and the picture fills the window. At
    // this size the scale factor is 1, which makes the canvas exactly as large as the screen.
    SDL_SetWindowSize(driver.window()->handle(), 1080, 1920);
    Push(SDL_WINDOWEVENT_SIZE_CHANGED, driver.window()->handle());
    ASSERT_TRUE(driver.Frame());
    EXPECT_EQ(Canvas::ScreenSize(), Vector2(1080, 1920));
    EXPECT_FLOAT_EQ(hud->ScaleFactor(), 1.0f);
    EXPECT_EQ(hud->CanvasSize(), Vector2(1080, 1920));
}

TEST_F(DriverTest, MouseTouchAndKeysFromSdlSteerTheSandboxJoystick) {
    WindowedDriver driver({.VirtualClock = true});
    ASSERT_TRUE(driver.Open());
    ASSERT_TRUE(LoadScene("scenes/sandbox.json", scene));
    driver.Attach(scene);
    auto* stick = scene.FindObjectOfType<Joystick>();
    ASSERT_NE(stick, nullptr);
    Uint32 window = SDL_GetWindowID(driver.window()->handle());
    // Gives each event a frame of its own, so that press, move and release are seen one after
    // another. The event is taken by value, so the caller's copy can be changed and sent again.
    auto push = [&](SDL_Event e) {
        SDL_PushEvent(&e);
        driver.Frame();
    };
    SDL_Event e{};
    // The mouse: window coordinates run downwards, the screen's upwards.
    e.type = SDL_MOUSEBUTTONDOWN;
    // The window is 960 high, so y = 660 counted from the top is 300 from the bottom, where the
    // stick's base must appear.
    e.button = {SDL_MOUSEBUTTONDOWN, 0, window, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 270, 660};
    push(e);
    EXPECT_TRUE(stick->IsActive());
    EXPECT_EQ(stick->Base->transform()->position(), Vector3(270, 300, 0));
    // SDL_Event is a union, so it is emptied before another kind of event is written into it.
    e = {};
    // From 660 to 560 is 100 pixels up the screen, which the stick reports as a rotation of 0.
    e.motion = {SDL_MOUSEMOTION, 0, window, 0, SDL_BUTTON_LMASK, 270, 560, 0, -100};
    push(e);
    EXPECT_NEAR(stick->CalculateYRotationByCurrentDirection(), 0, 1e-3f) << "dragged up the screen";
    e = {};
    e.button = {SDL_MOUSEBUTTONUP, 0, window, 0, SDL_BUTTON_LEFT, SDL_RELEASED, 1, 0, 270, 560};
    push(e);
    EXPECT_FALSE(stick->IsActive());

    // A finger, in fractions of the window.
    e = {};
    // Half of 540 by 960 puts the finger at (270, 480). The finger id 7 stays the same through
    // move and release, which makes the three events one touch.
    e.tfinger = {SDL_FINGERDOWN, 0, 1, 7, 0.5f, 0.5f, 0, 0, 1, window};
    push(e);
    EXPECT_TRUE(stick->IsActive());
    // 0.4 of the width is x = 216, so the finger has moved 54 pixels to the left at the same
    // height.
    e.tfinger = {SDL_FINGERMOTION, 0, 1, 7, 0.4f, 0.5f, -0.1f, 0, 1, window};
    push(e);
    EXPECT_NEAR(stick->CalculateYRotationByCurrentDirection(), 270, 1e-3f) << "dragged left";
    e.tfinger = {SDL_FINGERUP, 0, 1, 7, 0.4f, 0.5f, 0, 0, 0, window};
    push(e);
    EXPECT_FALSE(stick->IsActive());

    // A key, held over frames.
    e = {};
    e.key.type = SDL_KEYDOWN;
    e.key.windowID = window;
    e.key.keysym.scancode = SDL_SCANCODE_D;
    push(e);
    // No key event arrives for this second frame, so the key must count as held until its release.
    driver.Frame();
    EXPECT_TRUE(stick->IsActive());
    EXPECT_NEAR(stick->CalculateYRotationByCurrentDirection(), 90, 1e-3f);
    // Only the type changes; the scancode and the window are still those of the key press.
    e.key.type = SDL_KEYUP;
    push(e);
    EXPECT_FALSE(stick->IsActive());
}

TEST_F(DriverTest, F12WritesAScreenshotIntoTheDataDirectory) {
    DataDirectory::SetOverride(TempDir());
    WindowedDriver driver({.VirtualClock = true});
    ASSERT_TRUE(driver.Open());
    ASSERT_TRUE(LoadScene("scenes/sandbox.json", scene));
    driver.Attach(scene);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F12;
    e.key.windowID = SDL_GetWindowID(driver.window()->handle());
    SDL_PushEvent(&e);
    ASSERT_TRUE(driver.Frame());
    // The picture is written within the frame above, so the override can go now; the loop below
    // names the directory itself.
    DataDirectory::SetOverride({});
    int pictures = 0;
    // The iterator throws if the folder does not exist, so a screenshot that was never written
    // fails the test here.
    for (auto& f : std::filesystem::directory_iterator(TempDir() / "screenshots")) {
        EXPECT_EQ(f.path().extension(), ".png");
        EXPECT_GT(std::filesystem::file_size(f.path()), 1000u);
        ++pictures;
    }
    // One key press must give exactly one picture.
    EXPECT_EQ(pictures, 1);
    EXPECT_TRUE(log.Contains("Screenshot written to"));
}

}  // namespace
