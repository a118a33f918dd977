// Animated screens: panels slide together between their markers and the callback runs when the longest slide
// ends; a screen with nothing to slide in that direction finishes inside the call.
#include <gtest/gtest.h>

#include "tests/ui/ScreenFixture.h"

using namespace engine;
using Classes::UI::UIAnimatedScreen;

namespace {

// Holds one animated screen and a counter for the callbacks to raise. Each test adds its own
// panels, giving the shown position, the hidden position, whether the panel slides and, where
// timing matters, how long.
class UIScreenTest : public tipsy::test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        screen = MakeScreen<UIAnimatedScreen>("Screen");
    }
    UIAnimatedScreen* screen = nullptr;
    int done = 0;
};

TEST_F(UIScreenTest, NothingToSlideShowsAndHidesInsideTheCall) {
    auto top = AddPanel(screen, "Top", {0, 700}, {0, 1200}, false, false);
    auto bottom = AddPanel(screen, "Bottom", {0, -700}, {0, -1200}, false, false);
    // Starting hidden means the show below has to turn the screen on itself. No time is stepped in
    // this test, so whatever is checked must have happened inside the calls.
    screen->HideWithoutAnimation();

    screen->ShowAnimated([this] { ++done; });
    EXPECT_EQ(done, 1) << "the callback runs before the call returns";
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_EQ(top.Side->transform()->position(), top.Shown->transform()->position());
    EXPECT_EQ(bottom.Side->transform()->position(), bottom.Shown->transform()->position());

    screen->HideAnimated([this] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(screen->gameObject()->activeSelf()) << "deactivated before the call returns";
}

TEST_F(UIScreenTest, PanelsSlideTogetherAndTheCallbackWaitsForTheLongest) {
    // The lengths 0.2 and 0.5 are picked around the steps below: at 0.3 seconds the fast panel has
    // arrived and the slow one has not, and at 0.55 both have.
    auto fast = AddPanel(screen, "Fast", {0, 700}, {0, 1200}, true, true, 0.2f);
    auto slow = AddPanel(screen, "Slow", {0, -700}, {0, -1200}, true, true, 0.5f);
    auto still = AddPanel(screen, "Still", {300, 0}, {900, 0}, false, false);
    // This position is on neither marker, so a move to either one would be noticed.
    still.Side->transform()->setLocalPosition({123, 45, 0});

    screen->Show([this] { ++done; });
    EXPECT_EQ(LocalXY(fast.Side.get()), Vector2(0, 1200)) << "a sliding panel jumps to its start marker";
    StepSeconds(0.3f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(LocalXY(fast.Side.get()), Vector2(0, 700));
    EXPECT_NE(LocalXY(slow.Side.get()), Vector2(0, -700));
    StepSeconds(0.25f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(LocalXY(slow.Side.get()), Vector2(0, -700));
    EXPECT_EQ(LocalXY(still.Side.get()), Vector2(123, 45)) << "a panel that does not slide is not moved";

    // Hiding follows the same timing. The screen must stay active until the slow panel is out, or
    // its slide would be cut off from view.
    screen->Hide([this] { ++done; });
    StepSeconds(0.3f);
    EXPECT_TRUE(screen->gameObject()->activeSelf()) << "still sliding out";
    StepSeconds(0.25f);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_EQ(LocalXY(slow.Side.get()), Vector2(0, -1200));
}

TEST_F(UIScreenTest, ShowWithoutAnimationSkipsRecordsWithoutTheirPanelOrMarker) {
    auto placed = AddPanel(screen, "Placed", {0, 500}, {0, 1200}, true, true);
    // The empty record has neither panel nor markers. Showing and hiding must pass over it and
    // still place the complete record.
    screen->Animations.push_back({});  // nothing set
    screen->HideWithoutAnimation();
    screen->ShowWithoutAnimation();
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_EQ(placed.Side->transform()->position(), placed.Shown->transform()->position());
}

TEST_F(UIScreenTest, AShowDuringTheHideSlideKeepsTheScreenOn) {
    // The hide is broken off halfway through its 0.4 seconds. The 0.6 seconds after that cover the
    // whole show as well as the 0.2 the hide had left, so a hide that was still running would have
    // added "hidden" and turned the screen off.
    auto panel = AddPanel(screen, "Panel", {0, 0}, {0, 1200}, true, true, 0.4f);
    screen->Hide([this] { calls.Add("hidden"); });
    StepSeconds(0.2f);
    screen->Show([this] { calls.Add("shown"); });
    StepSeconds(0.6f);
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_EQ(calls.Calls, std::vector<std::string>{"shown"}) << "the interrupted hide never completes";
    EXPECT_EQ(LocalXY(panel.Side.get()), Vector2(0, 0));
}

}  // namespace
