// The remote keys of the camera and the drunk picture: each remote value replaces its field as the component
// registers, and a value that does not parse leaves the field as it was.
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/DataDirectory.h"
#include "engine/render/Camera.h"
#include "framework/config/XConfig.h"
#include "game/camera/CameraController.h"
#include "game/drunk/DrunkEffect.h"
#include "tests/framework/config/TunedComponents.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using Classes::Impl::Cameras::CameraController;
using Classes::Impl::Drunk::DrunkEffect;

namespace {

// One row of the key table. Read takes both components so that camera rows and drunk picture rows
// fit in one table, and each reader leaves the one it does not need unnamed. Switches are read as
// 1 or 0, which lets Expected be a float for them too.
struct KeyCase {
    const char* Key;
    const char* Text;
    std::function<float(const CameraController&, const DrunkEffect&)> Read;
    float Expected;
};

class RemoteKeysTest : public tipsy::test::SceneTest {
protected:
    RemoteKeysTest() {
        DataDirectory::SetOverride(TempDir());  // the providers made at start-up read no real user files
        provider = std::make_shared<config_test::FakeProvider>(false);
        // The provider goes in before any component exists. The fixture keeps the same shared
        // pointer, so a test can still fill Texts afterwards, as long as it does so before Wake.
        Classes::Core::Config::XConfig::Instance()->SetAnalyticsProvider(provider);
    }
    ~RemoteKeysTest() override { DataDirectory::SetOverride(""); }

    // A camera with the controller and the drunk picture, woken and past its first frame.
    void Wake() {
        // The keys are applied while the components are added and stepped here, so texts set after
        // this call come too late for these tests. The camera and drunk pointers are null until it
        // has run.
        GameObject* go = scene.CreateGameObject("Camera");
        go->AddComponent<Camera>();
        drunk = go->AddComponent<DrunkEffect>();
        camera = go->AddComponent<CameraController>();
        Step();
    }

    std::shared_ptr<config_test::FakeProvider> provider;
    CameraController* camera = nullptr;
    DrunkEffect* drunk = nullptr;
};

TEST_F(RemoteKeysTest, EachKeyReplacesItsField) {
    const KeyCase cases[] = {
        {"cam_fov", "55", [](auto& c, auto&) { return c.CustomDefaultFov; }, 55},
        {"cam_sm_pos", "0.4", [](auto& c, auto&) { return c.FollowSmoothPosition; }, 0.4f},
        {"cam_sm_rot", "25", [](auto& c, auto&) { return c.FollowSmoothRotation; }, 25},
        {"cam_sm_fov", "0.3", [](auto& c, auto&) { return c.FollowSmoothFOV; }, 0.3f},
        {"cam_frwdst", "2.5", [](auto& c, auto&) { return c.FollowLookAtForwardDistance; }, 2.5f},
        {"cam_usefade", "true", [](auto& c, auto&) { return float(c.UseFadeScreenTranslation); }, 1},
        {"drunkfx_on", "false", [](auto&, auto& d) { return float(d.IsSupported); }, 0},
        {"drunkfx_wavy", "0.25", [](auto&, auto& d) { return d.Wavy; }, 0.25f},
        {"drunkfx_dist", "0.5", [](auto&, auto& d) { return d.Distortion; }, 0.5f},
        {"drunk_dw", "0.35", [](auto&, auto& d) { return d.DistortionWave; }, 0.35f},
        {"drunk_dw_2", "0.75", [](auto&, auto& d) { return d.DistortionWaveLowHP; }, 0.75f},
        {"drunk_fade", "0.6", [](auto&, auto& d) { return d.Fade; }, 0.6f},
        {"drunk_fade_2", "0.9", [](auto&, auto& d) { return d.FadeLowHP; }, 0.9f},
    };
    // All the texts are in place before a single Wake. The expected values all differ, so a key
    // that wrote into a neighbour's field would fail its row, and the key is printed with the
    // failure.
    for (const KeyCase& c : cases) provider->Texts[c.Key] = c.Text;
    Wake();
    for (const KeyCase& c : cases) EXPECT_FLOAT_EQ(c.Read(*camera, *drunk), c.Expected) << c.Key;
}

TEST_F(RemoteKeysTest, AValueThatDoesNotParseLeavesTheField) {
    provider->Texts["cam_sm_pos"] = "slow";
    provider->Texts["drunk_fade"] = "strong";
    Wake();
    // These are the values the two fields hold when nothing replaces them. A failed parse that
    // wrote 0 would be caught here, once in each component.
    EXPECT_FLOAT_EQ(camera->FollowSmoothPosition, 0.1f);
    EXPECT_FLOAT_EQ(drunk->Fade, 1);
}

}  // namespace
