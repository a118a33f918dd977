// A UI object's Transform is where its rectangle is drawn and hit: world positions are screen pixels under a
// canvas, a tween of the Transform or of the anchored position moves the rectangle, a panel can be put at a
// marker's world position, a resized screen keeps anchored positions (a panel placed by hand in between
// stays where it was put), and templates and their copies keep them too.
#include <gtest/gtest.h>

#include "engine/assets/Template.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace {

class RectTransformSyncTest : public tipsy::test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
        // A panel anchored to the top-right corner, as a side panel of a screen.
        panel = MakeRect(canvas, "Panel", {1, 1}, {1, 1}, {1, 1}, {-20, -40}, {300, 200});
        panel->gameObject()->AddComponent<Image>();
    }
    static void ExpectNear(Vector2 a, Vector2 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    }
    static Vector2 WorldXY(const RectTransform* rt) {
        Vector3 p = rt->transform()->position();
        return {p.x, p.y};
    }

    GameObject* canvas = nullptr;
    RectTransform* panel = nullptr;
};

TEST_F(RectTransformSyncTest, WorldPositionsAreScreenPixelsAtEveryScale) {
    for (Vector2 screen : {Vector2(1080, 1920), Vector2(540, 960)}) {
        SCOPED_TRACE(screen.x);
        Canvas::SetScreenSize(screen);
        const float f = screen.x / 1080;
        Rect r = panel->ScreenRect();
        EXPECT_NEAR(r.xMax(), screen.x - 20 * f, 1e-3f) << "the anchored place in scaled canvas units";
        EXPECT_NEAR(r.width, 300 * f, 1e-3f);
        ExpectNear(WorldXY(panel), r.max());  // the pivot is the top-right corner
        ExpectNear(panel->anchoredPosition(), {-20, -40});
        EXPECT_EQ(UISystem::Raycast(scene, r.center()), panel->gameObject()->GetComponent<Image>());
    }
}

TEST_F(RectTransformSyncTest, TweensOfTheTransformOrOfTheAnchoredPositionMoveWhatIsDrawnAndHit) {
    // The screen's hidden marker: the same panel's place pushed off to the right.
    RectTransform* hidden = MakeRect(canvas, "Hided", {1, 1}, {1, 1}, {1, 1}, {400, -40}, {300, 200});
    Image* image = panel->gameObject()->GetComponent<Image>();
    const Rect shown = panel->ScreenRect();
    const Vector3 shownLocal = panel->transform()->localPosition();

    TweenTransform::LocalMove(panel->transform(), hidden->transform()->localPosition(), 0.2f);
    StepSeconds(0.1f);
    Rect halfway = panel->ScreenRect();
    EXPECT_GT(halfway.x, shown.x + 50);
    EXPECT_LT(halfway.x, shown.x + 370);
    ExpectNear(WorldXY(panel), halfway.max());
    StepSeconds(0.2f);
    ExpectNear(panel->anchoredPosition(), {400, -40});
    ExpectNear(panel->ScreenRect().position(), hidden->ScreenRect().position());
    EXPECT_EQ(UISystem::Raycast(scene, shown.center()), nullptr) << "nothing is left where it was";

    Tween::To([this] { return panel->anchoredPosition(); },
              [this](Vector2 v) { panel->setAnchoredPosition(v); }, Vector2(-20, -40), 0.2f)
        .SetTarget(panel);
    StepSeconds(0.3f);
    ExpectNear(panel->ScreenRect().position(), shown.position());
    EXPECT_EQ(panel->transform()->localPosition(), shownLocal);
    EXPECT_EQ(UISystem::Raycast(scene, shown.center()), image);
}

TEST_F(RectTransformSyncTest, APanelPutAtAMarkersWorldPositionIsDrawnOverIt) {
    // The marker sits under another parent with other anchors: only world positions compare.
    RectTransform* holder = MakeRect(canvas, "Holder", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {500, 500});
    RectTransform* marker =
        MakeRect(holder->gameObject(), "Shown", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}, {60, 30}, {300, 200});
    panel->transform()->setPosition(marker->transform()->position());
    ExpectNear(panel->ScreenRect().position(), marker->ScreenRect().position());
    ExpectNear(panel->anchoredPosition(), {-(1080 - 100 - 250 - 60), -(1920 - 100 - 250 - 30)});
}

TEST_F(RectTransformSyncTest, ResizesAndNewPivotsKeepAnchoredPositionsButAPanelPlacedByHandStays) {
    Vector2 before = WorldXY(panel);
    ExpectNear(before, {1060, 1880});
    Canvas::SetScreenSize({720, 1600});  // width-matched: 2/3 of a pixel per canvas unit
    UIDrawList list;
    UISystem::BuildDrawList(scene, list);
    const float f = 720.0f / 1080;
    ExpectNear(WorldXY(panel), {720 - 20 * f, 1600 - 40 * f});
    ExpectNear(panel->anchoredPosition(), {-20, -40});
    // A pivot change keeps the anchored position too: the rectangle moves around it.
    panel->pivot = {0, 1};
    Rect r = panel->ScreenRect();
    EXPECT_NEAR(r.xMin(), 720 - 20 * f, 1e-3f);
    ExpectNear(panel->anchoredPosition(), {-20, -40});

    // Re-anchored, then put somewhere by hand before anything was drawn: it stays where it was put, and its
    // anchored position is measured from the new anchors.
    panel->anchorMin = panel->anchorMax = {0, 0};
    panel->transform()->setPosition({300, 500, 0});
    UISystem::BuildDrawList(scene, list);
    ExpectNear(WorldXY(panel), {300, 500});
    ExpectNear(panel->anchoredPosition(), {300 / f, 500 / f});
}

TEST_F(RectTransformSyncTest, TemplatesAndTheirCopiesKeepAnchoredPositions) {
    const Json json =
        Json::parse(R"({"name": "Screen", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
        "children": [{"name": "Badge", "components": [{"type": "RectTransform", "anchorMin": [1, 0],
            "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-30, 50], "sizeDelta": [200, 100]},
            {"type": "Image"}]}]})");
    std::vector<std::string> errors;
    auto tpl = Template::FromJson(json, "screen.json", errors);
    ASSERT_TRUE(tpl) << errors.front();
    Canvas::SetScreenSize({540, 960});
    GameObject* screen = tpl->Instantiate(scene);
    auto* badge = screen->transform()->Find("Badge")->gameObject()->GetComponent<RectTransform>();
    ExpectNear(badge->anchoredPosition(), {-30, 50});
    ExpectNear(badge->ScreenRect().position(), {540 - 15 - 100, 25});
    ExpectNear(WorldXY(badge), {540 - 15, 25});

    GameObject* copy = scene.Instantiate(badge->gameObject(), screen->transform());
    auto* copied = copy->GetComponent<RectTransform>();
    ExpectNear(copied->anchoredPosition(), {-30, 50});
    ExpectNear(copied->ScreenRect().position(), badge->ScreenRect().position());
    EXPECT_EQ(SaveTree(copy)["components"][0]["anchoredPosition"], Json::parse("[-30, 50]"));
}

}  // namespace
