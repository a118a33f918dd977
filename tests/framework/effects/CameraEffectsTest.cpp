// The camera effects on the virtual clock: the shake of the main camera's rotation with its rig put at the
// origin, the field-of-view blink out and back (a later blink snapping back first, a delayed one, a kill),
// and the fish-eye rise, hold and fall driving its renderer, whose pass sets "_Distortion" and lets the
// picture through when it lacks a camera or material, with one error line; and the comfort strength
// calming the shake.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/NullBackend.h"
#include "engine/render/SceneRenderer.h"
#include "framework/effects/ComfortSettings.h"
#include "framework/effects/FishEyeEffect.h"
#include "framework/effects/ShakeEffect.h"
#include "framework/effects/ZoomBlinkEffect.h"
#include "tests/support/SceneFixture.h"

namespace Classes::Core::Effects {
namespace {

using engine::GameObject;
using engine::Vector3;

// The camera hangs under a rig and the effects sit on an object of their own. No test hands the
// camera to the shake or the blink, yet both act on it; the fish-eye is given its renderer
// explicitly.
class CameraEffectsTest : public tipsy::test::SceneTest {
protected:
    void SetUp() override {
        rig = scene.CreateGameObject("Rig");
        // Away from the origin on purpose, so that the shake test can see the rig being moved
        // there.
        rig->transform()->setPosition({3, 4, 5});
        GameObject* go = scene.CreateGameObject("Main Camera", rig->transform());
        camera = go->AddComponent<engine::Camera>();
        effects = scene.CreateGameObject("Effects");
    }
    GameObject* rig = nullptr;
    engine::Camera* camera = nullptr;
    GameObject* effects = nullptr;
};

TEST_F(CameraEffectsTest, AShakeSwingsTheCameraAboutItsRigAtTheOriginAndEndsAtRest) {
    auto* shake = effects->AddComponent<ShakeEffect>();
    // The swing is 10 degrees about z and lasts 0.5 s; both numbers return in the bounds checked
    // below.
    ShakeEffect::ShakeInfo info(Vector3(0, 0, 10), 10, 90, 0.5f);
    EXPECT_EQ(info.V, 10);
    shake->Shake(info);
    EXPECT_EQ(rig->transform()->position(), Vector3::zero());
    // The two states are distinct: the info is set as soon as Shake returns, while IsShaking turns
    // true once a frame has played. Code that needs to know whether a shake is pending should look
    // at the info.
    ASSERT_TRUE(shake->ActualShakeInfo().has_value()) << "at once";
    EXPECT_FALSE(shake->IsShaking()) << "only once the shake plays";
    float widest = 0;
    // The angle is sampled on every frame and the largest kept, because a single sample could fall
    // where the swing crosses the rest position.
    for (int i = 0; i < 20; ++i) {
        Step();
        widest = std::max(widest, std::fabs(engine::Quaternion::Angle(camera->transform()->localRotation(),
                                                                      engine::Quaternion::identity())));
    }
    EXPECT_TRUE(shake->IsShaking());
    EXPECT_GT(widest, 2.0f);
    // The strength is the upper bound of the swing, with 0.01 degrees to spare for rounding.
    EXPECT_LE(widest, 10.01f);
    StepSeconds(0.3f);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_FALSE(shake->ActualShakeInfo().has_value());
    EXPECT_LT(engine::Quaternion::Angle(camera->transform()->localRotation(), engine::Quaternion::identity()),
              1e-3f);
}

TEST_F(CameraEffectsTest, AZoomBlinkGoesOutAndBackAndALaterOneStartsFromTheFirstOnesStart) {
    auto* zoom = effects->AddComponent<ZoomBlinkEffect>();
    camera->FieldOfView = 60;
    zoom->StartBlink(ZoomBlinkEffect::Short);
    EXPECT_TRUE(zoom->IsZooming());
    // Eleven frames of 0.005 s reach 0.055 s, the middle of the 0.11 s blink, where the view is
    // widest. The next steps stop at 0.105 s, just before the end, and at 0.115 s, just after it.
    StepSeconds(0.055f, 0.005f);
    EXPECT_NEAR(camera->FieldOfView, 60.03f, 0.004f);
    StepSeconds(0.05f, 0.005f);
    EXPECT_TRUE(zoom->IsZooming());
    StepSeconds(0.01f, 0.005f);
    EXPECT_FALSE(zoom->IsZooming()) << "0.11 s in all";
    EXPECT_FLOAT_EQ(camera->FieldOfView, 60);

    camera->FieldOfView = 50;
    zoom->StartBlink(ZoomBlinkEffect::ShortOpposite);
    StepSeconds(0.05f, 0.005f);
    EXPECT_LT(camera->FieldOfView, 49.95f);
    // If the next blink took its start from the current value it would settle at 42. It restores
    // 50 from the running blink first, so overlapping blinks do not let the field of view drift.
    camera->FieldOfView = 42;  // someone else moved it meanwhile
    zoom->StartBlink(ZoomBlinkEffect::Short);
    EXPECT_FLOAT_EQ(zoom->currentInitialZoom, 50) << "the running blink's start is put back first";
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(camera->FieldOfView, 50);

    // With an end value of 30 the blink does not return to its start of 50. The second argument of
    // StartBlink is a delay: at 0.25 s nothing moves yet, at 0.35 s the blink runs, and by 0.6 s
    // the view rests at 30.
    ZoomBlinkEffect::ZoomBlinkInfo toFixed(5, 0.1f, 30.0f, -1);
    zoom->StartBlink(toFixed, 0.3f);
    StepSeconds(0.25f);
    EXPECT_FALSE(zoom->IsZooming()) << "still waiting";
    StepSeconds(0.1f);
    EXPECT_TRUE(zoom->IsZooming());
    EXPECT_EQ(zoom->CurrentBlinkInfo().EndValue, 30);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(camera->FieldOfView, 30) << "a given end value";

    zoom->StartBlink(ZoomBlinkEffect::ShortOpposite);
    Step(3);
    // A kill also puts the field of view back to the blink's start, here 30, instead of leaving it
    // where the three frames had brought it.
    zoom->KillCurrentBlinkTween();
    EXPECT_FALSE(zoom->IsZooming());
    EXPECT_FLOAT_EQ(camera->FieldOfView, 30);
}

TEST_F(CameraEffectsTest, TheFishEyeRisesHoldsAndFallsThroughItsRenderersPass) {
    auto* renderer = camera->gameObject()->AddComponent<FishEyeEffectRenderer>();
    renderer->Camera = camera;
    renderer->Material = std::make_shared<engine::Material>("Hidden/FishEye");
    // Switched off first, so that the check after StartEffect proves that the effect itself
    // enables its renderer.
    renderer->setEnabled(false);
    auto* fish = effects->AddComponent<FishEyeEffect>();
    fish->Renderer = renderer;
    engine::NullBackend backend;
    // The test makes no direct call on this object, but the check of "_Distortion" depends on the
    // renderer's pass being run, so it is kept for the whole test.
    engine::SceneRenderer drawing(scene, backend);

    // The arguments are peak 1, rise 0.2 s, fall 0.3 s and hold 0.5 s, so the fall comes before
    // the hold in the list but after it in time. The fall starts at 0.7 s; the check at 0.85 s
    // finds it half way, and the effect ends at 1.0 s.
    fish->StartEffect(FishEyeEffect::FishEyeInfo(1, 0.2f, 0.3f, 0.5f));
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(fish->IsActive());
    StepSeconds(0.1f, 0.01f);
    EXPECT_NEAR(renderer->Displacement, 0.5f, 0.06f);
    StepSeconds(0.15f, 0.01f);
    EXPECT_FLOAT_EQ(renderer->Displacement, 1) << "held at the peak";
    EXPECT_FLOAT_EQ(renderer->Material->GetFloat("_Distortion"), 1) << "the pass hands it to the shader";
    StepSeconds(0.6f, 0.01f);
    EXPECT_NEAR(renderer->Displacement, 0.5f, 0.06f) << "half way down, 0.15 s into the fall";
    StepSeconds(0.12f, 0.01f);
    EXPECT_TRUE(fish->IsActive());
    StepSeconds(0.04f, 0.01f);
    EXPECT_FALSE(fish->IsActive()) << "1.0 s in all";
    EXPECT_EQ(renderer->Displacement, 0);
    EXPECT_TRUE(renderer->enabled()) << "the renderer stays on";

    // No hold this time, and the stop comes at 0.1 s, half way up the rise. The displacement must
    // drop to 0 at once, without playing the fall.
    fish->StartEffect(FishEyeEffect::FishEyeInfo(2, 0.2f, 0.2f, 0));
    StepSeconds(0.1f);
    fish->StopCurrentEffect();
    EXPECT_EQ(renderer->Displacement, 0);
    EXPECT_FALSE(fish->IsActive());
    StepSeconds(0.2f);
    EXPECT_EQ(renderer->Displacement, 0) << "nothing runs on";

    renderer->Material = nullptr;
    // Three frames draw without a material, and the error must still be logged once, not once per
    // frame.
    Step(3);
    EXPECT_EQ(
        log.Count("FishEyeEffectRenderer on \"Main Camera\": no Material set; the picture passes through"),
        1);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
}

// The widest turn of the camera over a whole shake.
float WidestSwing(engine::Camera* camera, const std::function<void()>& step, int frames) {
    float widest = 0;
    // Each frame is stepped before it is measured, so the pose from before the first step is not
    // counted.
    for (int i = 0; i < frames; ++i) {
        step();
        widest = std::max(widest, std::fabs(engine::Quaternion::Angle(camera->transform()->localRotation(),
                                                                      engine::Quaternion::identity())));
    }
    return widest;
}

TEST_F(CameraEffectsTest, TheComfortStrengthCalmsTheShake) {
    auto* shake = effects->AddComponent<ShakeEffect>();
    // From the same seed every shake of the same info swings the same way.
    auto swing = [&](int percent) {
        ComfortSettings::SetDrunkStrength(percent);
        // The seed has to be set again before each Shake, otherwise the shakes would differ by
        // chance and their widths could not be compared.
        engine::Random::InitState(5);
        shake->Shake(ShakeEffect::ShakeInfo(Vector3(0, 0, 10), 10, 0, 0.5f));
        const float widest = WidestSwing(
            camera, [this] { Step(); }, 40);
        // The 40 frames have to outlast the 0.5 s shake; this check proves it, so the next call
        // starts with no shake running.
        EXPECT_FALSE(shake->ActualShakeInfo().has_value()) << "over at " << percent;
        return widest;
    };
    const float full = swing(100);
    EXPECT_GT(full, 2);
    EXPECT_LE(full, 10.01f);
    // The swing scales linearly with the strength. If the full swing were 9 degrees, 30 percent
    // should give 2.7, give or take 0.27.
    EXPECT_NEAR(swing(30), 0.3f * full, 0.03f * full);
    EXPECT_LT(swing(0), 1e-4f);
    // The strength is a static setting that outlives this test, so the 0 from the last call must
    // not be left behind.
    ComfortSettings::SetDrunkStrength(ComfortSettings::DefaultDrunkStrength);
}

}  // namespace
}  // namespace Classes::Core::Effects
