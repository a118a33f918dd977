// The camera's effects: the stumble's flash and shake (and the comfort setting that scales the shake), the
// death's blink and grey picture, the completion blink, the covering and revealing transitions by wipe or
// fade, the post-processing switches, and what happens when a piece an effect needs is missing.
#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/CircleWipeEffect.h"
#include "engine/render/ColorEnhanceEffect.h"
#include "engine/render/FxaaEffect.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/effects/ComfortSettings.h"
#include "game/drunk/ColorFilters.h"
#include "tests/game/camera/CameraFixture.h"

using namespace engine;
using namespace tipsy::test;
using Classes::Core::Effects::ComfortSettings;
using Classes::Impl::Drunk::ColorInvertEffect;
using Classes::Impl::Drunk::GrayscaleEffect;

namespace {

// Puts both picture effects on the camera while it is still inactive, switched off and already
// assigned to the controller, so they are in place when Wake runs. The shake, the blinker and the
// wipe are left to the tests that need them, which lets other tests check how the controller
// behaves without one.
class CameraEffectsTest : public CameraTest {
protected:
    CameraEffectsTest() {
        invert = cameraObject->AddComponent<ColorInvertEffect>();
        invert->setEnabled(false);
        grayscale = cameraObject->AddComponent<GrayscaleEffect>();
        grayscale->setEnabled(false);
        controller->DeathColorInvertEffect = invert;
        controller->DeathGrayscaleEffect = grayscale;
        // Counted from the start of a stumble, the invert begins to rise at 0.1 s, peaks at 0.3 s,
        // holds until 0.4 s and is gone at 0.6 s. The checkpoints in the stumble and death tests
        // are picked between these moments, so changing a time here means moving them too.
        auto& flash = controller->DeathColorInvertEffectSettings;
        flash.IsEnabled = true;
        flash.Delay = 0.1f;
        flash.In = {0.2f, Ease::Linear};
        flash.IdleDuration = 0.1f;
        flash.Out = {0.2f, Ease::Linear};
        // Stands still, so a shake is all that turns the camera.
        controller->FollowShouldLookAtTarget = false;
        controller->DefaultFollowParams.CameraFollowRotation = {0, 0, 0};
    }
    // Autoplay is off, so the shake runs only when the controller starts it. Its 0.5 s end within
    // the 0.6 s that the tests watch, so one measurement sees the whole shake and none of it runs
    // on into the next.
    TweenAnimation* AddShake() {
        auto* shake = cameraObject->AddComponent<TweenAnimation>();
        shake->AnimationType = TweenAnimationType::ShakeRotation;
        shake->EndValue = {10, 10, 0};
        shake->Duration = 0.5f;
        shake->Vibrato = 20;
        shake->Autoplay = false;
        return shake;
    }
    // The largest turn of the camera away from straight ahead over the next `seconds`, degrees.
    float LargestTurn(float seconds) {
        float largest = 0;
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            Step();
            // Identity is the resting rotation only because the constructor stopped the camera
            // from looking at the walker and zeroed its follow rotation; otherwise the follow
            // step's own turn would be counted as shake.
            largest = std::max(largest, Quaternion::Angle(cameraObject->transform()->rotation(),
                                                          Quaternion::identity()));
        }
        return largest;
    }

    ColorInvertEffect* invert = nullptr;
    GrayscaleEffect* grayscale = nullptr;
};

TEST_F(CameraEffectsTest, AStumbleFlashesTheInvertToItsPeakThenBackAndOff) {
    AddShake();
    Wake();
    int peaks = 0;
    controller->StartStumble([&] { ++peaks; });
    StepSeconds(0.05f);
    EXPECT_FALSE(invert->enabled()) << "waits for its delay";
    StepSeconds(0.2f);
    EXPECT_TRUE(invert->enabled());
    // At about 0.25 s the linear rise is three quarters done, roughly 0.6 of the 0.8 peak, so 0.3
    // leaves room for frame rounding.
    EXPECT_GT(invert->Fade, 0.3f);
    EXPECT_EQ(peaks, 0);
    StepSeconds(0.1f);
    // About 0.35 s in, inside the hold from 0.3 to 0.4 s, so the fade stands exactly at its peak.
    EXPECT_EQ(peaks, 1) << "at the peak";
    EXPECT_FLOAT_EQ(invert->Fade, 0.8f);
    StepSeconds(0.5f);
    EXPECT_FALSE(invert->enabled()) << "faded back and switched off";
    EXPECT_FLOAT_EQ(invert->Fade, 0);
    EXPECT_EQ(peaks, 1);
}

// The callback belongs to the flash's peak, so with the flash disabled there is no moment to call
// it. A caller must not wait on it in that case.
TEST_F(CameraEffectsTest, AStumbleWithTheFlashOffOnlyShakesAndNeverCallsBack) {
    AddShake();
    controller->DeathColorInvertEffectSettings.IsEnabled = false;
    Wake();
    Step();
    bool called = false;
    controller->StartStumble([&] { called = true; });
    EXPECT_GT(LargestTurn(0.6f), 2) << "the shake";
    EXPECT_FALSE(invert->enabled());
    EXPECT_FALSE(called);
}

// The comfort setting scales the shake: full strength as designed, half of it half as far, none still.
// The shake may come after the camera woke.
TEST_F(CameraEffectsTest, TheComfortSettingScalesTheShake) {
    controller->DeathColorInvertEffectSettings.IsEnabled = false;
    Wake();
    TweenAnimation* shake = AddShake();
    Step();
    // The order matters: going back to 100 after 0 shows that the strength is worked out from the
    // designed 10 degrees each time. If each change scaled the last result, the shake would stay
    // at zero for good.
    const std::pair<int, float> cases[] = {{100, 10}, {50, 5}, {0, 0}, {100, 10}};
    for (auto [percent, strength] : cases) {
        ComfortSettings::SetDrunkStrength(percent);
        controller->StartStumble(nullptr);
        const float turn = LargestTurn(0.6f);
        // Only zero can be checked exactly. For the others the peak depends on how the shake
        // swings and where frames fall, so a band is used: at 50 % the strength is 5 and the turn
        // must lie between 1.5 and 7.5 degrees.
        if (strength == 0) {
            EXPECT_EQ(turn, 0) << "a steady camera at 0 %";
        } else {
            EXPECT_FLOAT_EQ(shake->EndValue.x, strength) << percent;
            EXPECT_GT(turn, strength * 0.3f) << percent;
            EXPECT_LT(turn, strength * 1.5f) << percent;
        }
    }
}

TEST_F(CameraEffectsTest, DeathBlinksThenTurnsThePictureGreyAndShowsTheFailedScreenUntilReset) {
    AddBlinker();
    controller->DeathGrayscaleBlinkDelay = 0.3f;
    controller->DeathGrayscaleBlinkInfo.InTime = 0.25f;
    controller->DeathGrayscaleFade = 0.7f;
    Wake();
    int shown = 0;
    controller->StartDeathFX([&] { ++shown; });
    StepSeconds(0.25f);
    EXPECT_TRUE(calls.Calls.empty()) << "the blink waits for its delay";
    // Now at 0.35 s, past the blink's 0.3 s delay and still within the flash's hold, so the blink
    // has been asked for while the invert is on.
    StepSeconds(0.1f);
    // An ASSERT, because the front() below needs a stored callback to exist.
    ASSERT_EQ(calls.Calls, std::vector<std::string>{"blink 0.25"});
    EXPECT_TRUE(invert->enabled()) << "the stumble's flash is part of the death";
    EXPECT_FALSE(grayscale->enabled());
    // The recorded blinker never runs callbacks by itself, so the test decides when the peak
    // comes. The grey picture and the failed screen both wait for it, which hides the switch
    // behind the blink.
    pendingBlinkIns.front()();  // the blink's peak
    EXPECT_TRUE(grayscale->enabled());
    EXPECT_FLOAT_EQ(grayscale->Fade, 0.7f);
    EXPECT_EQ(shown, 1);
    controller->ResetDeathFX();
    EXPECT_FALSE(grayscale->enabled());
}

TEST_F(CameraEffectsTest, WithoutABlinkerOrGreyEffectDeathAndCompletionStillCallBack) {
    controller->DeathGrayscaleEffect = {};
    Wake();
    int shown = 0, completed = 0;
    controller->StartDeathFX([&] { ++shown; });
    controller->PlayCompletedFX([&] { ++completed; });
    StepSeconds(0.5f);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(completed, 1);
    // Both effects lack the blinker, yet the message comes once, not once per effect.
    EXPECT_EQ(log.Count("CameraController on \"Camera\": no screen blinker for its blinks; the effect is "
                        "skipped and what waits on it goes on at once"),
              1);
    // Resetting must also cope with the grey effect being absent.
    controller->ResetDeathFX();
}

TEST_F(CameraEffectsTest, AMissingInvertEffectSaysSoOnceAndTheStumbleGoesOn) {
    controller->DeathColorInvertEffect = {};
    Wake();
    int peaks = 0;
    controller->StartStumble([&] { ++peaks; });
    // A second stumble right after the first: each caller gets its callback even without a flash,
    // while the message is logged only once.
    controller->StartStumble([&] { ++peaks; });
    StepSeconds(0.5f);
    EXPECT_EQ(peaks, 2);
    EXPECT_EQ(log.Count("no colour-invert effect for the stumble's flash"), 1);
}

TEST_F(CameraEffectsTest, TheCompletionBlinkFollowsItsDelay) {
    AddBlinker();
    controller->CompletedDelay = 0.2f;
    controller->CompletedBlink.InTime = 0.15f;
    Wake();
    int in = 0;
    controller->PlayCompletedFX([&] { ++in; });
    StepSeconds(0.15f);
    EXPECT_TRUE(calls.Calls.empty());
    StepSeconds(0.1f);
    ASSERT_EQ(calls.Calls, std::vector<std::string>{"blink 0.15"});
    pendingBlinkIns.front()();
    EXPECT_EQ(in, 1);
}

// The wipe covers by raising its cutoff to the maximum and reveals by lowering it past the minimum, then
// switches off; the view counts as in transition from either start until a reveal ends. A reveal with zoom
// widens the view by the offset and eases back.
TEST_F(CameraEffectsTest, TheWipeCoversAndRevealsWithTheZoom) {
    auto* wipe = cameraObject->AddComponent<CircleWipeEffect>();
    controller->ScreenTransitionMin = 0.1f;
    controller->ScreenTransitionMax = 0.9f;
    controller->ScreenTransitionInTime = 0.4f;
    controller->ScreenTransitionOutTime = 0.5f;
    controller->ScreenTransitionZoomOffset = 8;
    controller->ScreenTransitionZoomTime = 0.5f;
    Wake();
    EXPECT_FALSE(wipe->enabled()) << "off until a transition";
    int covered = 0, revealed = 0;
    // The cover takes 0.4 s, so it is unfinished at 0.3 s and done at 0.45 s.
    controller->StartScreenTranslationIn([&] { ++covered; });
    EXPECT_TRUE(controller->IsInScreenTransition());
    EXPECT_TRUE(wipe->enabled());
    EXPECT_FLOAT_EQ(wipe->Cutoff, 0.1f);
    StepSeconds(0.3f);
    EXPECT_EQ(covered, 0);
    StepSeconds(0.15f);
    EXPECT_EQ(covered, 1);
    EXPECT_FLOAT_EQ(wipe->Cutoff, 0.9f);
    StepSeconds(0.5f);
    EXPECT_TRUE(controller->IsInScreenTransition()) << "stays covered until a reveal";

    controller->StartScreenTranslationOut([&] { ++revealed; }, true);
    Step(2);
    // Two frames into the 0.5 s ease, the offset has barely dropped from 8.
    EXPECT_GT(controller->CurrentScreenTransitionZoomOffset(), 7);
    StepSeconds(0.1f);
    // The resting view is 32 degrees. The bound is far below 32 + 8 because the offset is already
    // easing back and the camera's view follows with smoothing.
    EXPECT_GT(camera->FieldOfView, 33.5f) << "widened";
    StepSeconds(0.5f);
    EXPECT_EQ(revealed, 1);
    EXPECT_FALSE(controller->IsInScreenTransition());
    EXPECT_FALSE(wipe->enabled());
    // The reveal ends below ScreenTransitionMin, not at the 0.1 from which the cover started.
    EXPECT_NEAR(wipe->Cutoff, -0.2f, 1e-4f);
    // The offset is finished by now; the extra time lets the smoothed field of view settle back to
    // 32.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(controller->CurrentScreenTransitionZoomOffset(), 0);
    EXPECT_NEAR(camera->FieldOfView, 32, 1e-2f);
}

// The fade covers in half the wipe's time and reveals in the full time, both in black.
TEST_F(CameraEffectsTest, TheFadeCoversInHalfTheTimeAndRevealsInTheWholeTime) {
    AddBlinker();
    controller->ScreenTransitionInTime = 0.6f;
    controller->ScreenTransitionOutTime = 0.8f;
    Wake();
    controller->UseFadeScreenTranslation = true;
    int covered = 0, revealed = 0;
    controller->StartScreenTranslationIn([&] { ++covered; });
    // Asked for while the cover is still pending, so both fades are queued in order: 0.6 / 2 =
    // 0.30 s for the cover, the full 0.80 s for the reveal.
    controller->StartScreenTranslationOut([&] { ++revealed; }, false);
    EXPECT_EQ(calls.Calls, (std::vector<std::string>{"fade in 0.30 black", "fade out 0.80 black"}));
    ASSERT_EQ(pendingFades.size(), 2u);
    pendingFades[0]();
    EXPECT_EQ(covered, 1);
    // Finishing the cover does not end the transition; only the reveal's callback does.
    EXPECT_TRUE(controller->IsInScreenTransition());
    pendingFades[1]();
    EXPECT_EQ(revealed, 1);
    EXPECT_FALSE(controller->IsInScreenTransition());
}

TEST_F(CameraEffectsTest, WithoutAWipeTheTransitionsSaySoAndEndAtOnce) {
    Wake();
    int covered = 0, revealed = 0;
    controller->StartScreenTranslationIn([&] { ++covered; });
    controller->StartScreenTranslationOut([&] { ++revealed; }, false);
    // No step has run since the calls, so both callbacks came from within them.
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(revealed, 1);
    EXPECT_FALSE(controller->IsInScreenTransition());
    EXPECT_EQ(log.Count("no screen-transition wipe on its object"), 1);
}

TEST_F(CameraEffectsTest, ThePostProcessingSwitchesReadFalseAndIgnoreWritesWithoutTheirComponent) {
    Wake();
    controller->SetColorEnhancementEnabled(true);
    controller->SetAntiAliasingEnabled(true);
    controller->SetPostEffectsLayerEnabled(true);
    EXPECT_FALSE(controller->ColorEnhancementEnabled());
    EXPECT_FALSE(controller->AntiAliasingEnabled());
    EXPECT_FALSE(controller->PostEffectsLayerEnabled());

    // Added after waking, so the controller must be able to find components that arrive late.
    auto* enhance = cameraObject->AddComponent<ColorEnhanceEffect>();
    auto* fxaa = cameraObject->AddComponent<FxaaEffect>();
    auto* layer = cameraObject->AddComponent<PostProcessLayer>();
    EXPECT_TRUE(controller->ColorEnhancementEnabled());
    controller->SetColorEnhancementEnabled(false);
    controller->SetAntiAliasingEnabled(false);
    EXPECT_FALSE(enhance->enabled());
    EXPECT_FALSE(fxaa->enabled());
    // Switching the other two off leaves the layer alone: each switch acts on its own component.
    EXPECT_TRUE(controller->PostEffectsLayerEnabled());
    controller->SetPostEffectsLayerEnabled(false);
    EXPECT_FALSE(layer->enabled());
    EXPECT_FALSE(controller->PostEffectsLayerEnabled());
}

}  // namespace
