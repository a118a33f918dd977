// The interface helpers: the advanced button's click sound and its delayed action with the presses in between
// ignored; the toast staying its duration from the latest message and scaling out with the in-back ease; the
// preloader's fades and the content root; the frame-rate label's rounding to 60; the growing bar; and the
// screen-shape adapters keeping the regular-screen state on this platform.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/IPhoneXAdapters.h"
#include "framework/ui/UIAdvancedButton.h"
#include "framework/ui/UIFPSLabel.h"
#include "framework/ui/UIPreloader.h"
#include "framework/ui/UIRectTransformWidthMotion.h"
#include "framework/ui/UIToast.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;
using namespace Classes::Core::UI;
using namespace Classes::Core::IPhoneX;

namespace {

// Drives the interface components frame by frame with StepSeconds() and checks what a player would
// see or hear at chosen moments. Times in a test add up from step to step, so changing one step
// shifts the checks after it. SetUp() redirects the settings to a temporary file once the base
// fixture is ready, and TearDown() undoes this before the base cleans up. Components are wired by
// hand, as content would do it, and fields read on waking must be set before that moment.
class UIHelpersTest : public tipsy::test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        SettingsStore::SetDefaultPath(TempDir() / "settings.db");
    }
    void TearDown() override {
        // The pause is shared by all tests of the process, so one that ended paused would silence
        // the next.
        AudioListener::setPause(false);
        SettingsStore::SetDefaultPath({});
        UITest::TearDown();
    }
    // Counts the sources by the name of their object; each comparison adds 0 or 1.
    int OneShots() {
        int n = 0;
        for (auto* s : scene.FindObjectsOfType<AudioSource>(true))
            n += s->gameObject()->name() == Classes::Core::Sound::SoundController::OneShotName;
        return n;
    }
    float Now() { return Time::realtimeSinceStartup(); }
};

TEST_F(UIHelpersTest, AnAdvancedButtonClicksOnceAndActsAfterItsDelayIgnoringPressesInBetween) {
    GameObject* canvas = MakeCanvas();
    Image* image = MakeImage(canvas, "Play", {100, 100, 300, 150});
    auto* button = image->gameObject()->AddComponent<Button>();
    auto* advanced = image->gameObject()->AddComponent<UIAdvancedButton>();
    advanced->ClickSound.Clip.Target = AudioClip::FromSamples("click", std::vector<float>(100, 0.2f), 1, 1000);
    // A value other than the forced one, so that the override is visible.
    advanced->ClickSound.Delay = 0.3f;
    advanced->Awake();  // as content sets the clip before the object wakes
    EXPECT_EQ(advanced->TargetButton(), button);
    EXPECT_FLOAT_EQ(advanced->ClickSound.Delay, 0.05f) << "the click's own delay is forced";

    std::vector<float> actedAt;
    advanced->ClickEventListeners.push_back([&] { actedAt.push_back(Now()); });
    float start = Now();
    button->Click();
    EXPECT_TRUE(advanced->IsClickPending());
    StepSeconds(0.1f);
    EXPECT_EQ(OneShots(), 1) << "the click sound 0.05 s after the press";
    // The first press acts after 0.15 s. If this one restarted the wait, the action would come at
    // 0.25 s and the list would still be empty at the check at 0.2 s.
    button->Click();  // 0.1 s later: ignored
    StepSeconds(0.1f);
    ASSERT_EQ(actedAt.size(), 1u);
    // The action can only run on a frame, so it may be late by one frame of 1/60 s; a millisecond
    // is added for rounding.
    EXPECT_NEAR(actedAt[0] - start, 0.15f, 1.0f / 60 + 1e-3f);
    EXPECT_FALSE(advanced->IsClickPending());
    button->Click();  // 0.2 s after the first: handled again
    StepSeconds(0.2f);
    EXPECT_EQ(actedAt.size(), 2u);
    StepSeconds(0.3f);
    EXPECT_EQ(OneShots(), 0) << "the two clicks' one-shots have gone";
}

TEST_F(UIHelpersTest, TheToastStaysItsDurationFromTheLatestMessageAndScalesOut) {
    GameObject* canvas = MakeCanvas();
    auto* toast = canvas->AddComponent<UIToast>();
    RectTransform* popup = MakeRect(canvas, "Popup", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200});
    // The popup starts hidden, so the active check after the first message proves that showing it
    // switched it on.
    popup->gameObject()->SetActive(false);
    toast->CustomPopupContentRoot = popup->gameObject();
    toast->CustomPopupText = MakeRect(popup->gameObject(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                                 ->gameObject()
                                 ->AddComponent<Text>();

    toast->ShowCustomToast("Saved");
    EXPECT_TRUE(toast->IsCustomPopupShowed());
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    // The scale begins at zero in the same call that activates the popup, so it is never drawn at
    // full size first.
    EXPECT_FLOAT_EQ(popup->transform()->localScale().x, 0);
    StepSeconds(0.15f);
    EXPECT_GT(popup->transform()->localScale().x, 0.9f) << "out-back is nearly there at half time";
    StepSeconds(0.2f);
    EXPECT_NEAR(popup->transform()->localScale().x, 1, 1e-4f);

    StepSeconds(1.65f);  // t = 2 s
    // Restarts the stay of 3 s: the hide moves from t = 3 s to t = 5 s, which the checks at 4.95 s
    // and 5.05 s enclose.
    toast->ShowCustomToast("Saved again");
    EXPECT_EQ(toast->CustomPopupText->text, "Saved again");
    EXPECT_NEAR(popup->transform()->localScale().x, 1, 1e-4f) << "a message while up does not scale again";
    StepSeconds(2.95f);  // t = 4.95 s
    EXPECT_TRUE(toast->IsCustomPopupShowed()) << "the first message's hide at 3 s was cancelled";
    StepSeconds(0.1f);  // t = 5.05 s
    // Turns false as soon as hiding begins, while the popup is still scaling out.
    EXPECT_FALSE(toast->IsCustomPopupShowed());
    float early = popup->transform()->localScale().x;
    EXPECT_GT(early, 1) << "in-back first swells a little before shrinking";
    StepSeconds(0.3f);
    // The object is switched off only after the scale has reached zero; doing it earlier would cut
    // the animation short.
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_NEAR(popup->transform()->localScale().x, 0, 1e-4f);
}

TEST_F(UIHelpersTest, ThePreloaderFadesInAndOutAndHidesItsContentAfterwards) {
    GameObject* canvas = MakeCanvas();
    auto* preloader = canvas->AddComponent<UIPreloader>();
    preloader->UICanvasGroup = canvas->AddComponent<CanvasGroup>();
    GameObject* content = MakeRect(canvas, "Spinner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject();
    content->SetActive(false);
    preloader->UICanvasContentRoot = content;

    preloader->Show();
    EXPECT_TRUE(preloader->IsShowed());
    EXPECT_TRUE(content->activeSelf());
    EXPECT_FLOAT_EQ(preloader->UICanvasGroup->alpha, 0);
    Step();
    // Only one frame of the fade-in has passed, so alpha jumps to 1 and the fade-out starts from
    // there instead of from the small value reached.
    preloader->Hide();  // right after Show: from full alpha
    EXPECT_FLOAT_EQ(preloader->UICanvasGroup->alpha, 1);
    StepSeconds(0.1f);
    EXPECT_NEAR(preloader->UICanvasGroup->alpha, 0.5f, 0.05f) << "linear";
    EXPECT_TRUE(content->activeSelf());
    // 0.22 s after Hide(). Half the alpha was gone after 0.1 s, so the linear fade ends at 0.2 s
    // and the content is then switched off.
    StepSeconds(0.12f);
    EXPECT_FALSE(content->activeSelf());

    preloader->Show();
    StepSeconds(0.1f);
    preloader->Hide();
    StepSeconds(0.1f);
    preloader->Show();  // during the fade-out: the fade is killed and the content stays
    // Long enough for the killed fade-out to have ended; had it survived, its end would have
    // switched the content off.
    StepSeconds(0.3f);
    EXPECT_TRUE(content->activeSelf());
    EXPECT_FLOAT_EQ(preloader->UICanvasGroup->alpha, 1);
}

TEST_F(UIHelpersTest, TheFrameRateLabelRoundsAndShowsSixtyAboveFiftyFour) {
    GameObject* canvas = MakeCanvas();
    auto* label = canvas->AddComponent<UIFPSLabel>();
    label->UILabelText = canvas->AddComponent<Text>();
    label->UpdateFrequency = 0.5f;
    struct Case {
        float fps;
        int shown;
    };
    // 54 and 55 enclose the limit: 54 is shown as it is, while 55 already becomes 60.
    for (Case c : {Case{58, 60}, Case{55, 60}, Case{54, 54}, Case{30, 30}}) {
        // The second argument is the frame length. 1.2 s spans at least one whole 0.5 s period at
        // the new rate, so frames of the previous case no longer affect the number.
        StepSeconds(1.2f, 1.0f / c.fps);
        EXPECT_EQ(label->FramesPerSecond(), c.shown) << c.fps << " frames per second";
        EXPECT_EQ(label->UILabelText->text, std::to_string(c.shown));
    }
}

TEST_F(UIHelpersTest, AWidthMotionGrowsTheWidthAndKeepsTheHeight) {
    GameObject* canvas = MakeCanvas();
    RectTransform* bar = MakeRect(canvas, "Bar", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 40});
    auto* motion = bar->gameObject()->AddComponent<UIRectTransformWidthMotion>();
    motion->Transform = bar;
    motion->Speed = 120;
    StepSeconds(0.5f);
    // 100 + 120 per second * 0.5 s = 160. The tolerance is a little more than one frame's growth,
    // which is 2 at 60 frames per second.
    EXPECT_NEAR(bar->rect().width, 160, 2.5f);
    EXPECT_FLOAT_EQ(bar->rect().height, 40);
}

TEST_F(UIHelpersTest, TheScreenShapeAdaptersKeepTheRegularScreenState) {
    EXPECT_FALSE(IPhoneXDetection::Instance()->IsPlayingOnIPhoneX());
    GameObject* canvas = MakeCanvas();
    canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = 0.3f;
    // Inactive while the adapters are added and their fields set, so that they start with
    // everything in place when the canvas is activated below.
    canvas->SetActive(false);
    auto* scale = canvas->AddComponent<CustomCanvasScaleFactorOnIPhoneX>();
    RectTransform* header = MakeRect(canvas, "Header", {0, 1}, {1, 1}, {0.5f, 1}, {0, -80}, {0, 200});
    auto* offset = header->gameObject()->AddComponent<YOffsetOnIPhoneX>();
    // Applied to the header's y of -80, this would give -200, clearly different from the expected
    // result.
    offset->Offset = -120;
    Image* notch = MakeImage(canvas, "NotchCover", {0, 0, 10, 10});
    auto* enabler = canvas->AddComponent<EnableIfOnIPhoneX>();
    enabler->ComponentToEnable = notch;
    auto* swap = canvas->AddComponent<IPhoneXGameObjectsSwitch>();
    swap->NotIPhoneXRoot = MakeRect(canvas, "Regular", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0})->gameObject();
    swap->IPhoneXRoot = MakeRect(canvas, "Notched", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0})->gameObject();
    // Starts in the wrong state, so the switch has to turn the regular root on rather than merely
    // leave it alone.
    swap->NotIPhoneXRoot->SetActive(false);
    canvas->SetActive(true);

    // Moves the header after activation. The next frame puts y back to -80, the value it had at
    // the start, and leaves the new x of 15.
    header->setAnchoredPosition({15, -300});
    Step();
    EXPECT_EQ(scale->Scaler(), canvas->GetComponent<CanvasScaler>());
    EXPECT_FLOAT_EQ(canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight, 1) << "scaled by the height";
    EXPECT_EQ(header->anchoredPosition(), Vector2(15, -80)) << "back to its own y, x unchanged, no offset";
    EXPECT_FALSE(notch->enabled()) << "Enable on means: only on a notched screen";
    EXPECT_TRUE(swap->NotIPhoneXRoot->activeSelf());
    EXPECT_FALSE(swap->IPhoneXRoot->activeSelf());
}

}  // namespace
