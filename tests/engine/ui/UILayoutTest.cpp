// UI layout, the scaler, hit testing and pointer routing (a cancelled press clicks nothing).
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

using tipsy::test::UITest;

// Works out seven placements on the 1080x1920 screen, then a scaled parent. A side's length is the
// parent's length times the anchor span plus the given size, and the pivot point lands at the same
// fraction of the anchor span, moved by the given position.
TEST_F(UITest, AnchorsAndPivotsPlaceRectangles) {
    GameObject* canvas = MakeCanvas();
    struct Case {
        Vector2 aMin, aMax, pivot, pos, size;
        Rect expected;  // screen pixels, y up, on a 1080x1920 screen at scale 1
    };
    // Third row: the anchor corner (1080, 1920) moved by (-10, -20) puts the top-right pivot at
    // (1070, 1900), and taking off 100 x 50 leaves (970, 1850). Fifth row: the width is 1080 - 100
    // = 980, centred on 540, so the left edge is 50.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850, 100, 50}},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 1720, 1080, 200}},  // stretched top bar
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-100, 200}, {50, 0, 980, 200}},  // stretched with margins
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},   // full screen
        {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {300, 180}, {390, 100, 300, 180}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = MakeRect(canvas, "R", c.aMin, c.aMax, c.pivot, c.pos, c.size);
        Rect r = rt->ScreenRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    }
    // A child of a scaled parent scales with it around the parent's pivot.
    RectTransform* parent =
        MakeRect(canvas, "P", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    // The 200-unit parent sits centred at (540, 960), so doubled it covers 340 to 740 across and
    // 760 to 1160 up. The child hangs from its top-right corner, and its 50 units become 100
    // pixels.
    parent->transform()->setLocalScale({2, 2, 1});
    RectTransform* child = MakeRect(parent->gameObject(), "C", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    auto corners = child->GetWorldCorners();
    EXPECT_EQ(corners[2], Vector3(540 + 200, 960 + 200, 0));  // top-right
    EXPECT_EQ(corners[0], Vector3(540 + 100, 960 + 100, 0));  // bottom-left
}

TEST_F(UITest, ScalerAtThreeWindowSizes) {
    GameObject* canvas = MakeCanvas();
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    auto* c = canvas->GetComponent<Canvas>();
    struct Case {
        Vector2 screen;
        float match, factor;
    };
    // The reference is 1080 x 1920, and match runs from 0 (width ratio) to 1 (height ratio).
    // Matching height on the square screen gives 1080 / 1920 = 0.5625. The even log blend is the
    // geometric mean: sqrt(0.6667 * 0.8333) is about 0.745.
    const Case cases[] = {
        {{540, 960}, 0, 0.5f},       // the default window: half the reference
        {{1080, 1920}, 0, 1.0f},     // the reference itself
        {{1080, 1080}, 0, 1.0f},     // square, matching width
        {{1080, 1080}, 1, 0.5625f},  // square, matching height
        {{720, 1600}, 0.5f, std::sqrt((720.0f / 1080) * (1600.0f / 1920))},  // log blend
    };
    for (const Case& k : cases) {
        // Screen size and match both change with no frame stepped before the factor is read, so a
        // factor kept from the previous row would fail here.
        Canvas::SetScreenSize(k.screen);
        scaler->matchWidthOrHeight = k.match;
        EXPECT_NEAR(c->ScaleFactor(), k.factor, 1e-4f);
        // The canvas measures the screen in its own units: at factor 0.5625 a 1080-pixel width is
        // 1920 units, and multiplying back must return the pixels.
        EXPECT_NEAR(c->CanvasSize().x * k.factor, k.screen.x, 1e-2f);
    }
}

TEST_F(UITest, HitTestingTakesTheTopMostAndHonoursGroups) {
    GameObject* low = MakeCanvas(0);
    GameObject* high = MakeCanvas(5);
    Image* back = MakeImage(low, "Back", {0, 0, 500, 500});
    Image* front = MakeImage(low, "Front", {100, 100, 100, 100});  // later sibling: drawn on top
    Image* over = MakeImage(high, "Over", {400, 400, 200, 200});   // higher canvas: above everything
    EXPECT_EQ(UISystem::Raycast(scene, {150, 150}), front);
    EXPECT_EQ(UISystem::Raycast(scene, {50, 50}), back);
    // The point lies inside both Back (0 to 500) and Over (400 to 600), so only the canvases'
    // sorting order decides between them.
    EXPECT_EQ(UISystem::Raycast(scene, {450, 450}), over);
    EXPECT_EQ(UISystem::Raycast(scene, {900, 900}), nullptr);

    // Both Front and Back cover (150, 150). An image that is no raycast target lets the hit fall
    // through to the one beneath instead of swallowing it.
    front->raycastTarget = false;
    EXPECT_EQ(UISystem::Raycast(scene, {150, 150}), back);
    auto* group = high->AddComponent<CanvasGroup>();
    // The group sits on the canvas object, yet it takes Over, a child, out of hit testing.
    group->blocksRaycasts = false;
    EXPECT_EQ(UISystem::Raycast(scene, {450, 450}), back);
    // The group blocks again before the next check, so only Over being inactive can explain the
    // hit landing on Back.
    over->gameObject()->SetActive(false);
    group->blocksRaycasts = true;
    EXPECT_EQ(UISystem::Raycast(scene, {450, 450}), back);
}

TEST_F(UITest, ButtonsClickOnReleaseOverThemselvesAndRespectInteractable) {
    GameObject* canvas = MakeCanvas();
    Image* img = MakeImage(canvas, "Play", {100, 100, 300, 180});
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    UISystem ui;
    // The button covers 100 to 400 across and 100 to 280 up. Press and release differ by ten
    // pixels but both fall inside it, which is enough for a click.
    EXPECT_TRUE(ui.PointerDown(scene, 1, {150, 150}));
    EXPECT_TRUE(ui.PointerUp(scene, 1, {160, 160}));
    EXPECT_EQ(clicks, 1);
    // Released elsewhere: no click, but the UI still owned that pointer.
    ui.PointerDown(scene, 1, {150, 150});
    EXPECT_TRUE(ui.PointerUp(scene, 1, {900, 900}));
    EXPECT_EQ(clicks, 1);
    // Not interactable through a group: no click.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    // The group was added to the canvas after the button was made and already clicked, so the
    // button has to consult the groups above it when it is used.
    ui.PointerDown(scene, 1, {150, 150});
    ui.PointerUp(scene, 1, {150, 150});
    EXPECT_EQ(clicks, 1);
    // A press on empty screen is not the UI's: it goes on to the joystick.
    EXPECT_FALSE(ui.PointerDown(scene, 2, {900, 1500}));
    // The release follows its press: a pointer whose press the UI turned down is not claimed on
    // release either.
    EXPECT_FALSE(ui.PointerUp(scene, 2, {900, 1500}));
}

TEST_F(UITest, APressCancelledByFocusLossDoesNotClick) {
    GameObject* canvas = MakeCanvas();
    auto* button = MakeImage(canvas, "Play", {100, 100, 300, 180})->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    // Input is static and outlives the test's scene, so it is reset here and again at the end to
    // carry no pointer from one test to another.
    Input::Reset();
    // Pointers go through Input here, not through a local UISystem. Without an event system to
    // pass them on, zero clicks after the cancel would prove nothing, so the test ends if there is
    // none.
    ASSERT_TRUE(scene.FindObjectOfType<UIEventSystem>());
    Input::PointerDown(1, {150, 150});
    Input::CancelPointers();
    EXPECT_EQ(clicks, 0);
    // The same pointer id is pressed again, so this also shows that a cancel leaves the id usable.
    Input::PointerDown(1, {150, 150});
    Input::PointerUp(1, {150, 150});
    EXPECT_EQ(clicks, 1) << "a real release over the button still clicks";
    Input::Reset();
}

TEST_F(UITest, DrawListFollowsOrderAlphaAndFill) {
    GameObject* canvas = MakeCanvas();
    Image* a = MakeImage(canvas, "A", {0, 0, 100, 100});
    Image* b = MakeImage(canvas, "B", {0, 0, 100, 100});
    b->type = Image::Type::Filled;
    b->fillAmount = 0.25f;
    canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // A's own alpha is 1, so the 0.5 expected in its tint comes from the canvas group alone.
    a->color = Color(1, 0, 0, 1);
    UIDrawList list;
    UISystem::BuildDrawList(scene, list);
    // A and B share one rectangle, so their order in the list comes from the order they were
    // created in. The assert guards the indexing below.
    ASSERT_EQ(list.Commands.size(), 2u);
    EXPECT_FLOAT_EQ(list.Commands[0].Tint.a, 0.5f);
    EXPECT_TRUE(list.Commands[1].Filled);
    EXPECT_FLOAT_EQ(list.Commands[1].FillAmount, 0.25f);
    canvas->GetComponent<CanvasGroup>()->alpha = 0;
    // The list still holds two commands from the first build, so finding it empty shows that a
    // build replaces the old contents as well as skipping invisible graphics.
    UISystem::BuildDrawList(scene, list);
    EXPECT_TRUE(list.Commands.empty());
}

TEST_F(UITest, TextWrapsToItsWidthAndAligns) {
    GameObject* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas, "T", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 200});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = "Tap to start the level";
    text->fontSize = 64;
    // The text has 22 characters. To fit 400 units on one line they would have to average about 18
    // units each, far less than the font size of 64.
    auto lines = text->Lines(400);
    EXPECT_GT(lines.size(), 1u);
    for (auto& l : lines) EXPECT_FALSE(l.empty());
    text->wrap = false;
    EXPECT_EQ(text->Lines(400).size(), 1u);
    UIDrawList list;
    UISystem::BuildDrawList(scene, list);
    ASSERT_EQ(list.Commands.size(), 1u);
    // Centred: the glyphs' middle is near the rectangle's middle.
    float minX = 1e9f, maxX = -1e9f;
    // The extremes start reversed, so the first glyph sets both. With no glyphs at all the middle
    // would come out as 0 and fail the check against 200.
    for (auto& g : list.Commands[0].Glyphs) {
        minX = std::min(minX, g.Screen.xMin());
        maxX = std::max(maxX, g.Screen.xMax());
    }
    EXPECT_NEAR((minX + maxX) / 2, 200, 8);
}

TEST_F(UITest, CanvasGroupsFadeWhatIsBelowThemAndAnInvisibleGroupDrawsNothing) {
    GameObject* canvas = MakeCanvas();
    Image* panel = MakeImage(canvas, "Panel", {100, 100, 300, 300});
    Image* inner = MakeImage(panel->gameObject(), "Inner", {0, 0, 50, 50});
    struct Case {
        float canvasAlpha, panelAlpha;
        bool innerIgnoresParents;
        float innerAlpha;
        std::vector<float> tints;  // of the commands in draw order: the panel's, then the inner image's
    };
    // Alphas multiply down the tree: in the second row the panel gets 0.5 * 0.5 = 0.25 and the
    // inner image 0.25 * 0.5 = 0.125. In the third the panel's 0 drops it from the list, while the
    // inner group counts only its own 0.8.
    const Case cases[] = {
        {1.0f, 1.0f, false, 1.0f, {1.0f, 1.0f}},
        {0.5f, 0.5f, false, 0.5f, {0.25f, 0.125f}},
        {0.5f, 0.0f, true, 0.8f, {0.8f}},      // an inner group that ignores its parents still shows
        {1.0f, 0.001f, false, 1.0f, {}},        // too faint to leave a trace: neither is drawn
        {0.001f, 1.0f, true, 1.0f, {1.0f}},
    };
    auto* canvasGroup = canvas->AddComponent<CanvasGroup>();
    auto* panelGroup = panel->gameObject()->AddComponent<CanvasGroup>();
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.canvasAlpha << " " << c.panelAlpha << " " << c.innerAlpha);
        // The three groups are reused for every row, so each row sets all four values and inherits
        // nothing from the one before.
        canvasGroup->alpha = c.canvasAlpha;
        panelGroup->alpha = c.panelAlpha;
        innerGroup->alpha = c.innerAlpha;
        innerGroup->ignoreParentGroups = c.innerIgnoresParents;
        UIDrawList list;
        UISystem::BuildDrawList(scene, list);
        std::vector<float> tints;
        for (const UIDrawCommand& cmd : list.Commands) tints.push_back(cmd.Tint.a);
        // A wrong count ends the test here, because the loop below indexes both vectors with the
        // same i.
        ASSERT_EQ(tints.size(), c.tints.size());
        for (size_t i = 0; i < tints.size(); ++i) EXPECT_NEAR(tints[i], c.tints[i], 1e-5f);
        // The draw list agrees with what each graphic's groups work out from the bottom up.
        for (const UIDrawCommand& cmd : list.Commands)
            EXPECT_TRUE(std::abs(cmd.Tint.a - CanvasGroup::For(panel->gameObject()).Alpha) < 1e-5f ||
                        std::abs(cmd.Tint.a - CanvasGroup::For(inner->gameObject()).Alpha) < 1e-5f);
    }
}
