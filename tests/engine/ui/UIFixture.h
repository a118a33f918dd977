// A scene with a 1080 x 1920 screen (one canvas unit per pixel under the default scaler) and helpers that
// build canvases and rectangles in one line.
#pragma once

#include <string>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/SceneFixture.h"

namespace tipsy::test {

class UITest : public SceneTest {
protected:
    void SetUp() override { engine::Canvas::SetScreenSize({1080, 1920}); }
    void TearDown() override { engine::Screen::SetSize(540, 960); }

    engine::GameObject* MakeCanvas(int order = 0, const std::string& name = "Canvas") {
        engine::GameObject* go = scene.CreateGameObject(name);
        go->AddComponent<engine::Canvas>()->sortingOrder = order;
        go->AddComponent<engine::CanvasScaler>();
        return go;
    }
    engine::RectTransform* MakeRect(engine::GameObject* parent, const std::string& name, engine::Vector2 aMin,
                                    engine::Vector2 aMax, engine::Vector2 pivot, engine::Vector2 pos,
                                    engine::Vector2 size) {
        engine::GameObject* go = scene.CreateGameObject(name, parent->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin = aMin;
        rt->anchorMax = aMax;
        rt->pivot = pivot;
        rt->setAnchoredPosition(pos);
        rt->sizeDelta = size;
        return rt;
    }
    // A press and release at one screen point (pixels, y up).
    static void Tap(engine::Vector2 at) {
        engine::Input::PointerDown(0, at);
        engine::Input::PointerUp(0, at);
    }
    // An image whose rectangle is `screen` in its parent's space, measured from the parent's lower left.
    engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Rect screen) {
        engine::RectTransform* rt =
            MakeRect(parent, name, {0, 0}, {0, 0}, {0, 0}, screen.position(), screen.size());
        return rt->gameObject()->AddComponent<engine::Image>();
    }
};

}  // namespace tipsy::test
