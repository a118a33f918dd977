// The debug layer's opening gestures: F1, the backquote key, or a third finger coming down while two are
// held open and close the panel; nothing opens while no panel was handed over.
#include <gtest/gtest.h>

#include <functional>

#include "engine/debugui/DebugUi.h"
#include "engine/input/Input.h"

using engine::DebugUi;
using engine::Input;
using engine::KeyCode;
using engine::Vector2;

namespace {

// Input and the debug layer hold static state that outlives a test, so it is put back both before
// and after each one.
class DebugUiToggleTest : public ::testing::Test {
protected:
    DebugUiToggleTest() {
        Input::Reset();
        // An empty lambda still counts as a panel; the {} used elsewhere is an empty function and
        // means there is none.
        DebugUi::SetPanel([] {});
        DebugUi::SetOpen(false);
        // Has to follow the input reset, so that the check sees no finger held.
        DebugUi::UpdateToggle();  // forgets the fingers of an earlier test
    }
    ~DebugUiToggleTest() override {
        DebugUi::SetPanel({});
        DebugUi::SetOpen(false);
        Input::Reset();
    }

    // One frame: the input given, then the layer's check.
    bool Frame(const std::function<void()>& input) {
        // Starting a frame ends the presses of the one before. Called after the input, it would
        // wipe out the new press before the check could see it.
        Input::BeginFrame();
        input();
        return DebugUi::UpdateToggle();
    }
};

TEST_F(DebugUiToggleTest, EachGestureOpensAndThenCloses) {
    struct Case {
        const char* Name;
        std::function<void()> Press;
        std::function<void()> Release;
    };
    const Case cases[] = {
        {"F1", [] { Input::SetKey(KeyCode::F1, true); }, [] { Input::SetKey(KeyCode::F1, false); }},
        {"backquote", [] { Input::SetKey(KeyCode::BackQuote, true); },
         [] { Input::SetKey(KeyCode::BackQuote, false); }},
        {"three fingers",
         [] {
             // All three fingers land within one frame, at x = 100, 150 and 200; the count going
             // from none to three is enough.
             for (int id = 0; id < 3; ++id) Input::PointerDown(id, Vector2(100.0f + 50 * id, 300));
         },
         [] {
             for (int id = 0; id < 3; ++id) Input::PointerUp(id, Vector2(100.0f + 50 * id, 300));
         }},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(DebugUi::IsOpen()) << c.Name;
        EXPECT_TRUE(Frame(c.Press)) << c.Name;
        EXPECT_TRUE(DebugUi::IsOpen()) << c.Name;
        EXPECT_FALSE(Frame([] {})) << c.Name << ": held, it does not toggle again";
        EXPECT_TRUE(DebugUi::IsOpen()) << c.Name;
        // Without the release the next press would not be a new one.
        Frame(c.Release);
        EXPECT_TRUE(Frame(c.Press)) << c.Name;
        EXPECT_FALSE(DebugUi::IsOpen()) << c.Name << ": the second press closes";
        Frame(c.Release);
    }
}

TEST_F(DebugUiToggleTest, OnlyTheFrameOfTheThirdFingerOrAnOpeningKeyToggles) {
    struct Step {
        const char* Name;
        std::function<void()> Input;
        bool Toggles;
    };
    // The steps build on each other, since nothing is released unless a step says so. Lifting the
    // fourth finger brings the count back to three, but from above, which must not toggle.
    const Step steps[] = {
        {"F2", [] { Input::SetKey(KeyCode::F2, true); }, false},
        {"Space", [] { Input::SetKey(KeyCode::Space, true); }, false},
        {"two fingers",
         [] {
             Input::PointerDown(0, Vector2(10, 10));
             Input::PointerDown(1, Vector2(20, 10));
         },
         false},
        {"third finger", [] { Input::PointerDown(2, Vector2(30, 10)); }, true},
        {"fourth finger", [] { Input::PointerDown(3, Vector2(40, 10)); }, false},
        {"fourth lifts, three held", [] { Input::PointerUp(3, Vector2(40, 10)); }, false},
        {"three move", [] { Input::PointerMove(0, Vector2(12, 14)); }, false},
    };
    for (const Step& step : steps) EXPECT_EQ(Frame(step.Input), step.Toggles) << step.Name;
    // Exactly one step toggled, so the panel is left open.
    EXPECT_TRUE(DebugUi::IsOpen());
}

TEST_F(DebugUiToggleTest, NothingOpensWithoutAPanel) {
    DebugUi::SetPanel({});
    EXPECT_FALSE(Frame([] { Input::SetKey(KeyCode::F1, true); }));
    // Opening it directly is refused as well, not only the gesture.
    DebugUi::SetOpen(true);
    EXPECT_FALSE(DebugUi::IsOpen());
}

}  // namespace
