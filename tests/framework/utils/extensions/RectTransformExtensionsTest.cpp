// On-screen size and rectangle of UI rectangles: plain, under a scaled parent, mirrored, empty, and on a
// scaled canvas.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/utils/extensions/RectTransformExtensions.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace Classes::Core::Extensions;

class RectTransformExtensionsTest : public tipsy::test::SceneTest {
protected:
    void SetUp() override {
        previousScreen = Canvas::ScreenSize();
        Canvas::SetScreenSize({1080, 1920});  // the reference resolution: one canvas unit per pixel
        canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
    }
    void TearDown() override { Canvas::SetScreenSize(previousScreen); }

    // Centred on its parent, pivot in the middle.
    RectTransform* MakeRect(Transform* parent, Vector2 size, Vector3 scale) {
        GameObject* go = scene.CreateGameObject("Rect", parent);
        go->transform()->setLocalScale(scale);
        auto* rt = go->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        return rt;
    }

    GameObject* canvas = nullptr;
    Vector2 previousScreen;
};

TEST_F(RectTransformExtensionsTest, WidthHeightAndRectFromTheWorldCorners) {
    struct Case {
        const char* what;
        Vector2 size;
        Vector3 scale;
        Vector3 parentScale;           // of a 400 x 400 parent in the middle of the screen
        Vector3 bottomLeft, topRight;  // the corners the engine reports, for reading the table
        float width, height;
        Rect rect;
    };
    const Case cases[] = {
        {"plain",
         {100, 50},
         {1, 1, 1},
         {1, 1, 1},
         {490, 935, 0},
         {590, 985, 0},
         100,
         50,
         {490, 935, 100, 50}},
        {"own scale",
         {100, 50},
         {2, 3, 1},
         {1, 1, 1},
         {440, 885, 0},
         {640, 1035, 0},
         200,
         150,
         {440, 885, 200, 150}},
        {"parent scale",
         {100, 50},
         {1, 1, 1},
         {0.5f, 2, 1},
         {515, 910, 0},
         {565, 1010, 0},
         50,
         100,
         {515, 910, 50, 100}},
        // Mirrored: the bottom-left corner lands on the right (or top), and sizes stay positive.
        {"mirrored in x",
         {100, 50},
         {-1, 1, 1},
         {1, 1, 1},
         {590, 935, 0},
         {490, 985, 0},
         100,
         50,
         {590, 935, 100, 50}},
        {"mirrored in y",
         {100, 50},
         {1, -1, 1},
         {1, 1, 1},
         {490, 985, 0},
         {590, 935, 0},
         100,
         50,
         {490, 985, 100, 50}},
        {"empty", {0, 0}, {1, 1, 1}, {1, 1, 1}, {540, 960, 0}, {540, 960, 0}, 0, 0, {540, 960, 0, 0}},
    };
    for (const Case& c : cases) {
        RectTransform* parent = MakeRect(canvas->transform(), {400, 400}, c.parentScale);
        RectTransform* rt = MakeRect(parent->transform(), c.size, c.scale);
        const auto corners = rt->GetWorldCorners();
        ASSERT_EQ(corners[0], c.bottomLeft) << c.what;
        ASSERT_EQ(corners[2], c.topRight) << c.what;

        EXPECT_FLOAT_EQ(GetWorldWidth(rt), c.width) << c.what;
        EXPECT_FLOAT_EQ(GetWorldHeight(rt), c.height) << c.what;
        EXPECT_EQ(GetWorldRect(rt), c.rect) << c.what;
    }
}

TEST_F(RectTransformExtensionsTest, SizesAreScreenPixelsOnAScaledCanvas) {
    Canvas::SetScreenSize({540, 960});  // half the reference resolution: half a pixel per canvas unit
    RectTransform* rt = MakeRect(canvas->transform(), {100, 50}, {1, 1, 1});
    EXPECT_FLOAT_EQ(GetWorldWidth(rt), 50);
    EXPECT_FLOAT_EQ(GetWorldHeight(rt), 25);
    EXPECT_EQ(GetWorldRect(rt), Rect(245, 467.5f, 50, 25));
}

TEST_F(RectTransformExtensionsTest, ANullRectTransformIsReportedAndMeasuresNothing) {
    EXPECT_EQ(GetWorldWidth(nullptr), 0);
    EXPECT_EQ(GetWorldHeight(nullptr), 0);
    EXPECT_EQ(GetWorldRect(nullptr), Rect());
    for (const char* op : {"GetWorldWidth", "GetWorldHeight", "GetWorldRect"})
        EXPECT_EQ(log.Count(std::string("RectTransformExtensions.") + op + ": the rect transform is null"),
                  1);
}
