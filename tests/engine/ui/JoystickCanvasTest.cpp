// A joystick under a canvas measures drags in that canvas's units: the input is the drag divided by half its
// Size times the scale factor of the canvas's scaler, at any window size, and its base and handle, UI objects
// of that canvas, show under the finger.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace {

class JoystickCanvasTest : public tipsy::test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Input::Reset();
        canvas = MakeCanvas();
        GameObject* root =
            MakeRect(canvas, "Joystick", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject();
        base = MakeImage(root, "Base", {0, 0, 300, 300})->rectTransform();
        handle = MakeImage(base->gameObject(), "Handle", {0, 0, 120, 120})->rectTransform();
        base->pivot = handle->pivot = {0.5f, 0.5f};
        stick = root->AddComponent<Joystick>();
        stick->Base = base->gameObject();
        stick->Handle = handle->gameObject();
        stick->Size = 300;
        Step();
    }
    void TearDown() override {
        Input::Reset();
        UITest::TearDown();
    }

    GameObject* canvas = nullptr;
    RectTransform* base = nullptr;
    RectTransform* handle = nullptr;
    Joystick* stick = nullptr;
};

TEST_F(JoystickCanvasTest, TheInputFollowsTheCanvasScaleAtEveryWindowSize) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;  // the scaler's factor there
    };
    const Case cases[] = {
        {{1080, 1920}, 0, 1},
        {{540, 960}, 0, 0.5f},
        {{1080, 1080}, 1, 0.5625f},  // a square window matched by height
    };
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.x);
        Canvas::SetScreenSize(c.screen);
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(stick->CanvasScaleFactor(), c.scale, 1e-5f);
        const float radius = 150 * c.scale;  // half the Size, in pixels
        const Vector2 press{c.screen.x * 0.5f, c.screen.y * 0.3f};
        Input::PointerDown(0, press);
        Input::PointerMove(0, press + Vector2(0.6f * radius, -0.3f * radius));
        EXPECT_NEAR(stick->Direction().x, 0.6f, 1e-4f);
        EXPECT_NEAR(stick->Direction().y, -0.3f, 1e-4f);
        // Base and handle are where the finger is, on screen as well as in their Transforms.
        EXPECT_NEAR(base->ScreenRect().center().x, press.x, 1e-2f);
        EXPECT_NEAR(base->ScreenRect().center().y, press.y, 1e-2f);
        EXPECT_NEAR(base->ScreenRect().width, 300 * c.scale, 1e-2f);
        EXPECT_NEAR(handle->ScreenRect().center().x, press.x + 0.6f * radius, 1e-2f);
        Input::PointerUp(0, press);
    }
}

using JoystickWithoutCanvas = tipsy::test::UITest;

TEST_F(JoystickWithoutCanvas, UsesTheReferenceScaleOfTheScreen) {
    Screen::SetSize(1080, 1080);
    auto* stick = scene.CreateGameObject("Joystick")->AddComponent<Joystick>();
    EXPECT_NEAR(stick->CanvasScaleFactor(), 0.5625f, 1e-6f) << "fits the reference height";
}

}  // namespace
