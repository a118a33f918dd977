// The blinker's overlay and the loading screen's caption: their timings, callbacks and what cancels what.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraHost.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/UIBlinker.h"
#include "ui/UILoading.h"

using namespace engine;
using Classes::UI::UIBlinker;
using Classes::UI::UILoading;

namespace {

// Checks the full-screen blinker and the loading screen by starting an effect, stepping past its
// key moments and comparing the recorded callbacks, alphas and switches. The blinker tests add a
// name to a shared list in each callback, so one comparison proves both which callbacks came and
// in what order. Two of them go through the camera host's hooks instead of calling the blinker,
// once with it alive and once after it is destroyed. The loading tests need only a counter,
// because a show or hide there has a single callback.
class UIBlinkerTest : public tipsy::test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        GameObject* canvas = MakeCanvas(50, "Blinker");
        overlay = MakeImage(canvas, "Overlay", {0, 0, 1080, 1920});
        blinker = overlay->gameObject()->AddComponent<UIBlinker>();
    }
    // The peak of 0.8 is deliberately short of opaque, so a blink's peak can be told from a fade,
    // which goes up to 1.
    UIBlinker::BlinkInfo Info(float in, float faded, float out) {
        UIBlinker::BlinkInfo info;
        info.Color = Color(0, 0, 0, 1);
        info.InTime = in;
        info.FadedTime = faded;
        info.OutTime = out;
        info.MaxAlpha = 0.8f;
        return info;
    }
    Image* overlay = nullptr;
    UIBlinker* blinker = nullptr;
};

// The blink takes 0.1 s in, 0.2 s held and 0.1 s out. The checks fall at 0.12 s, just into the
// hold, at 0.27 s, shortly before it ends at 0.3 s, and at 0.42 s, when it is over.
TEST_F(UIBlinkerTest, ABlinkFadesInHoldsAndFadesOutWithItsCallbacks) {
    EXPECT_FALSE(overlay->enabled()) << "the overlay starts off";
    blinker->StartBlink(Info(0.1f, 0.2f, 0.1f), [this] { calls.Add("in"); }, [this] { calls.Add("out"); });
    EXPECT_TRUE(blinker->IsCurrentlyBlinking());
    EXPECT_TRUE(overlay->enabled());
    StepSeconds(0.12f);
    EXPECT_EQ(calls.Calls, std::vector<std::string>{"in"});
    EXPECT_NEAR(overlay->color.a, 0.8f, 1e-4f);
    EXPECT_EQ(overlay->color.r, 0);
    StepSeconds(0.15f);
    EXPECT_NEAR(overlay->color.a, 0.8f, 1e-4f) << "held at its peak";
    StepSeconds(0.15f);
    EXPECT_EQ(calls.Calls, (std::vector<std::string>{"in", "out"}));
    EXPECT_FALSE(overlay->enabled());
    EXPECT_FALSE(blinker->IsCurrentlyBlinking());
}

// The first blink is cut off halfway to its peak, before either of its callbacks is due. The full
// second afterwards gives a leftover callback time to show itself.
TEST_F(UIBlinkerTest, ABlinkCancelsTheBlinkBeforeItCallbacksAndAll) {
    blinker->StartBlink(Info(0.2f, 0, 0.2f), [this] { calls.Add("first in"); }, [this] { calls.Add("first out"); });
    StepSeconds(0.1f);
    blinker->StartBlink(Info(0.1f, 0, 0.1f), [this] { calls.Add("second in"); },
                        [this] { calls.Add("second out"); });
    StepSeconds(1);
    EXPECT_EQ(calls.Calls, (std::vector<std::string>{"second in", "second out"}));
}

// The fade in runs from 0.1 to 0.4 s and the fade out from 0.2 to 0.7 s. The late blink starts at
// 0.2 s, peaks at 0.25 s and ends at 0.3 s, so both its callbacks come before those of the two
// fades.
TEST_F(UIBlinkerTest, AFadeCancelsABlinkButNothingCancelsAFade) {
    blinker->StartBlink(Info(0.2f, 0, 0.2f), [this] { calls.Add("blink in"); }, [this] { calls.Add("blink out"); });
    StepSeconds(0.1f);
    blinker->FadeIn(0.3f, Ease::Linear, Color::white(), [this] { calls.Add("fade in"); });
    EXPECT_FALSE(blinker->IsCurrentlyBlinking()) << "a fade is not a blink";
    StepSeconds(0.1f);
    blinker->FadeOut(0.5f, Ease::Linear, Color::white(), [this] { calls.Add("fade out"); });
    blinker->StartBlink(Info(0.05f, 0, 0.05f), [this] { calls.Add("late in"); }, [this] { calls.Add("late out"); });
    StepSeconds(1);
    EXPECT_EQ(calls.Calls, (std::vector<std::string>{"late in", "late out", "fade in", "fade out"}))
        << "the fades run to their ends; only the first blink is gone";
    EXPECT_EQ(calls.Calls.end(), std::find(calls.Calls.begin(), calls.Calls.end(), "blink in"));
}

TEST_F(UIBlinkerTest, TheCameraBlinksThroughTheHostTheBlinkerAnswers) {
    auto* host = scene.CreateGameObject("CameraHost")->AddComponent<Classes::Impl::Cameras::CameraHost>();
    // Gives the blinker a frame to fill in the new host's hooks, which are checked before use.
    Step();
    ASSERT_TRUE(host->StartBlink && host->FadeIn && host->FadeOut);
    host->StartBlink(Info(0.1f, 0, 0.1f), [this] { calls.Add("peak"); }, {});
    EXPECT_TRUE(blinker->IsCurrentlyBlinking());
    StepSeconds(0.12f);
    EXPECT_EQ(calls.Calls, std::vector<std::string>{"peak"});
    // A fade through the hook ends the blink's claim to be blinking just as a direct one does, and
    // it ends at alpha 1 instead of the blink's 0.8.
    host->FadeIn(0.1f, Ease::Linear, Color::white(), [this] { calls.Add("faded in"); });
    EXPECT_FALSE(blinker->IsCurrentlyBlinking());
    StepSeconds(0.12f);
    EXPECT_EQ(calls.Calls.back(), "faded in");
    EXPECT_EQ(overlay->color.a, 1);
}

// A death waits on its blink to show the failed screen: with the blinker gone the hooks call back at once.
TEST_F(UIBlinkerTest, OnceTheBlinkerIsGoneTheHostsHooksCallBackAtOnceAndSaySoOnce) {
    auto* host = scene.CreateGameObject("CameraHost")->AddComponent<Classes::Impl::Cameras::CameraHost>();
    Step();
    // Destroyed at once, after the hooks were filled in. They must stay callable, since the code
    // waiting on them has no other signal to go on.
    scene.DestroyImmediate(overlay->gameObject());
    ASSERT_TRUE(host->StartBlink && host->FadeIn && host->FadeOut);
    host->StartBlink(Info(0.1f, 0, 0.1f), [this] { calls.Add("peak"); }, [this] { calls.Add("clear"); });
    host->FadeIn(0.1f, Ease::Linear, Color::black(), [this] { calls.Add("covered"); });
    host->FadeOut(0.1f, Ease::Linear, Color::black(), [this] { calls.Add("revealed"); });
    // A call with no callbacks must pass through quietly too. It is the fourth call since the
    // blinker went, and the log line may still appear only once.
    host->StartBlink(Info(0.1f, 0, 0.1f), {}, {});
    EXPECT_EQ(calls.Calls, (std::vector<std::string>{"peak", "clear", "covered", "revealed"}));
    EXPECT_EQ(log.Count("UIBlinker on \"Overlay\" is gone; the camera's blinks and fades go on at once"), 1);
}

// A finished blink switches the overlay off, but a finished fade leaves it on, even at alpha 0.
TEST_F(UIBlinkerTest, TheOverlayStaysOnAfterAFadeToNothing) {
    blinker->FadeOut(0.1f, Ease::Linear, Color::white(), {});
    StepSeconds(0.2f);
    EXPECT_TRUE(overlay->enabled());
    EXPECT_EQ(overlay->color.a, 0);
}

// The caption is a child of the backdrop, so switching the backdrop off takes the caption with it.
// The backdrop starts off, and done counts the callbacks.
class UILoadingTest : public tipsy::test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        GameObject* canvas = MakeCanvas(40, "Loading");
        loading = canvas->AddComponent<UILoading>();
        Image* backdrop = MakeImage(canvas, "Background", {0, 0, 1080, 1920});
        text = scene.CreateGameObject("Caption", backdrop->transform())->AddComponent<Text>();
        loading->Background = backdrop->gameObject();
        loading->LoadingText = text;
        backdrop->gameObject()->SetActive(false);
    }
    UILoading* loading = nullptr;
    Text* text = nullptr;
    int done = 0;
};

TEST_F(UILoadingTest, ShowWithoutAnimationCallsBackBeforeReturning) {
    // A leftover alpha from an unfinished fade; showing without animation must set it to 1 and not
    // just leave it.
    text->color.a = 0.2f;
    loading->Show(false, [this] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(loading->Background->activeSelf());
    EXPECT_EQ(text->color.a, 1);
}

// The callback belongs to the end of the fade: it has not come at 0.25 s and has come by 0.35 s,
// on either side of a third of a second.
TEST_F(UILoadingTest, ShowWithAnimationFadesTheCaptionInOverAThirdOfASecond) {
    loading->Show(true, [this] { ++done; });
    EXPECT_TRUE(loading->Background->activeSelf()) << "the backdrop is there at once";
    EXPECT_EQ(text->color.a, 0);
    EXPECT_EQ(done, 0);
    StepSeconds(0.25f);
    EXPECT_EQ(done, 0);
    EXPECT_GT(text->color.a, 0.5f);
    StepSeconds(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(text->color.a, 1);
}

TEST_F(UILoadingTest, HideFadesOnlyTheCaptionThenRemovesTheBackdrop) {
    // Shown without animation and without a callback, so the hide starts from a full caption and
    // done counts the hide alone.
    loading->Show(false);
    loading->Hide([this] { ++done; });
    StepSeconds(0.25f);
    EXPECT_TRUE(loading->Background->activeSelf()) << "the backdrop stays while the caption fades";
    EXPECT_LT(text->color.a, 0.5f);
    // Now 0.35 s in, past the caption's fade: the callback has come once and the backdrop is off.
    StepSeconds(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(loading->Background->activeSelf());
}

}  // namespace
