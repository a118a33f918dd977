// The sandbox scene rendered by the GL backend under SDL's offscreen driver (Mesa, no display), as
// `tipsy --screenshot` renders it: the picture's pixels show lit and shaded geometry, the shadow on the
// floor, the water, the walker's outline, the joystick overlay, the image effect changes the picture, and a
// camera canvas goes through the camera's effects where an overlay canvas does not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/app/WindowedDriver.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Asset.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/Outline.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WaveDistortionEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/GameContent.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// Weighted brightness on the same 0 to 255 scale as the channels, since the weights add up to 1:
// white gives 255 and pure green about 150. The margins in the tests, such as 25 or 30, are on
// this scale.
float Luminance(Color32 c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// One driver, scene and first picture serve the whole suite, so the tests run on a scene that
// earlier tests have already advanced. A test that switches an effect, the canvas or a pointer
// must put it back before it ends.
class SandboxPicture : public ::testing::Test {
protected:
    // A failure here only returns early and leaves shot null; SetUp then reports it for each test.
    // The driver is set before the first return, so SetUp can ask it for its window.
    static void SetUpTestSuite() {
        // The final 0 keeps a video driver already chosen in the environment. The variable has to
        // be set before Open.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        tipsy::test::UseGameContent();
        WindowedOptions o;
        o.VirtualClock = true;
        o.Window.Vsync = false;
        driver = new WindowedDriver(o);
        if (!driver->Open()) return;
        scene = new Scene();
        Scene::SetActive(scene);
        if (!LoadScene("scenes/sandbox.json", *scene)) return;
        driver->Attach(*scene);
        // These 119 frames are run without capture, so the shared picture is the 120th.
        for (int i = 0; i < 119; ++i) driver->Frame();
        shot = new Screenshot();
        driver->Frame(shot);
    }
    static void TearDownTestSuite() {
        delete shot;
        delete driver;  // the renderer leaves before the scene it draws
        if (scene) scene->Clear();
        Scene::SetActive(nullptr);
        delete scene;
        Input::Reset();
    }
    // A fatal failure in SetUp keeps the test body from running, so the tests use scene and shot
    // without checking them again.
    void SetUp() override {
        ASSERT_TRUE(driver->window()) << "no GL 3.3 window under SDL's offscreen driver";
        ASSERT_TRUE(shot && !shot->empty()) << "the sandbox did not load or render";
    }

    // Projects with the main camera as it stands at the time of the call, so the picture must have
    // been taken from that same pose.
    static Color32 At(const Screenshot& s, Vector3 world) {
        Vector3 p = Camera::main()->WorldToScreenPoint(world);
        return s.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Drawing also advances the scene by one frame, so two pictures in a row can differ a little
    // even when nothing was switched.
    static Screenshot Render() {
        Screenshot s;
        driver->Frame(&s);
        return s;
    }
    // Counts pixels whose three channel differences add up to more than the threshold. With the
    // default of 24, a change of 8 in each channel is ignored and one of 9 in each (27) counts.
    // Both pictures must have the same size, as the loop runs over the first and indexes the
    // second.
    static int Differences(const Screenshot& a, const Screenshot& b, int threshold = 24) {
        int n = 0;
        for (size_t i = 0; i < a.Pixels().size(); ++i) {
            const Color32 x = a.Pixels()[i], y = b.Pixels()[i];
            if (std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b) > threshold) ++n;
        }
        return n;
    }

    static inline WindowedDriver* driver = nullptr;
    static inline Scene* scene = nullptr;
    static inline Screenshot* shot = nullptr;
};

TEST_F(SandboxPicture, ShowsManyColoursWithTopFacesLitAndSidesShaded) {
    EXPECT_EQ(shot->width(), 540);
    EXPECT_EQ(shot->height(), 960);
    std::set<uint32_t> colours;
    // Packs red, green and blue into one integer so the set can count distinct colours; alpha is
    // left out.
    for (Color32 c : shot->Pixels()) colours.insert(c.r << 16 | c.g << 8 | c.b);
    EXPECT_GT(colours.size(), 500u);
    float top = Luminance(At(*shot, {-1.5f, 11.5f, 2}));
    float side = Luminance(At(*shot, {-1.0f, 11.25f, -3.01f}));
    EXPECT_GT(top, side + 25) << "the floor's front side is turned away from the sun";
}

TEST_F(SandboxPicture, TheBoxCastsAShadowOnTheFloor) {
    Vector3 toLight = -scene->Find("Sun")->transform()->forward();
    // With the floor at 11.5, a box top at height 13 and toLight.y at 0.5, the step is (13 - 11.5)
    // / 0.5 = 3 lengths of toLight, which takes the point down by exactly 1.5. This needs the sun
    // above the horizon, or toLight.y would be zero or negative.
    Vector3 boxTop = scene->Find("Props/PurpleBox")->transform()->position() + Vector3(0, 0.75f, 0);
    // Where the sun's ray through the top of the box meets the floor.
    Vector3 shadowed = boxTop - toLight * ((boxTop.y - 11.5f) / toLight.y);
    float dark = Luminance(At(*shot, shadowed));
    float lit = Luminance(At(*shot, {-1.5f, 11.5f, 2}));
    EXPECT_LT(dark, lit - 30) << "shadowed floor " << dark << ", lit floor " << lit;
}

TEST_F(SandboxPicture, TheSeaFillsTheViewAroundTheFloors) {
    Color32 sea = At(*shot, {0, 10.7f, -8});
    // Comparing channels with each other, not with fixed values, checks the blue-green hue and
    // leaves room for changes in brightness.
    EXPECT_GT(sea.g, sea.r + 50);
    EXPECT_GT(sea.b, sea.r + 40);
}

TEST_F(SandboxPicture, TheWaveEffectChangesThePictureWhileOn) {
    auto* wave = scene->FindObjectOfType<WaveDistortionEffect>(true);
    ASSERT_NE(wave, nullptr);
    // Were the effect already on, the plain picture would be distorted too and the comparison
    // would show nothing.
    ASSERT_FALSE(wave->enabled());
    Screenshot plain = Render();
    wave->setEnabled(true);
    Screenshot wavy = Render();
    wave->setEnabled(false);
    Screenshot back = Render();
    int total = static_cast<int>(plain.Pixels().size());
    // At 540 by 960 there are 518400 pixels: more than 25920 must change with the effect on, and
    // fewer than 5184 may differ once it is off. The second limit is not zero because the scene
    // moves between frames.
    EXPECT_GT(Differences(plain, wavy), total / 20);
    EXPECT_LT(Differences(plain, back), total / 100) << "switched off, the picture is as before";
}

TEST_F(SandboxPicture, TheOutlineRingsTheWalker) {
    auto* outline = scene->Find("Walker")->GetComponent<Outline>();
    ASSERT_TRUE(outline && outline->enabled());
    Screenshot with = Render();
    outline->setEnabled(false);
    Screenshot without = Render();
    outline->setEnabled(true);
    // Only around the walker: elsewhere the sandbox keeps moving between the two frames (the figure sways).
    Vector3 centre = Camera::main()->WorldToScreenPoint(scene->Find("Walker")->transform()->position());
    // Changed counts differences of more than 10 either way, brighter only those upwards, so equal
    // counts mean that no pixel became clearly darker.
    int brighter = 0, changed = 0;
    for (int y = std::max(0, int(centre.y) - 90); y < std::min(with.height(), int(centre.y) + 90); ++y) {
        for (int x = std::max(0, int(centre.x) - 60); x < std::min(with.width(), int(centre.x) + 60); ++x) {
            float a = Luminance(with.GetPixel(x, y)), b = Luminance(without.GetPixel(x, y));
            if (std::abs(a - b) > 10) ++changed;
            if (a > b + 10) ++brighter;
        }
    }
    EXPECT_GT(changed, 100);
    EXPECT_EQ(brighter, changed) << "a white outline only brightens";
}

TEST_F(SandboxPicture, TheJoystickShowsUnderTheFingerAndHidesOnRelease) {
    Vector2 finger(270, 300);
    Screenshot before = Render();
    // The press comes before the frame that should show it, and the release before the next one,
    // because each picture shows the input as it stands when its frame runs.
    Input::PointerDown(0, finger);
    Screenshot held = Render();
    Input::PointerUp(0, finger);
    Screenshot after = Render();
    EXPECT_GT(Luminance(held.GetPixel(270, 300)), 225) << "the handle sits under the finger";
    EXPECT_LT(Luminance(before.GetPixel(270, 300)), 225);
    EXPECT_LT(Differences(before, after), 2000) << "released, the joystick is gone again";
}

TEST_F(SandboxPicture, ScreenshotsAreWrittenAsPngFiles) {
    // The process id in the name keeps test runs going on at the same time from overwriting each
    // other's file.
    auto file = std::filesystem::temp_directory_path() / ("tipsy-shot-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(shot->WritePng(file.string()));
    auto back = Texture2D::Load(file.string());
    // Removed before the checks, so a failed load leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 540);
    EXPECT_EQ(back->height(), 960);
    // Both keep the bottom row first, so the same pixel reads the same.
    Color32 a = shot->GetPixel(100, 700), b = back->GetPixel(100, 700);
    EXPECT_EQ(a, b);
}

// The negative of the picture, through a shader of the test's own.
class NegativeEffect : public ImageEffect {
public:
    // The shader and material are made on the first image and kept for later frames.
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        if (!material) {
            ShaderDefinition d;
            d.Name = "Hidden/Test/Negative";
            d.Kind = ShaderKind::ImageEffect;
            d.Fragment = "void main() { fragColor = vec4(1.0 - texture(_MainTex, v_Uv).rgb, 1.0); }\n";
            material = std::make_shared<Material>(Shader::Register(d));
        }
        Graphics::Blit(source, destination, material.get());
    }
    std::shared_ptr<Material> material;
};

TEST_F(SandboxPicture, ACameraCanvasGoesThroughTheCameraEffectsAndAnOverlayCanvasDoesNot) {
    auto* canvas = scene->Find("Canvas")->GetComponent<Canvas>();
    auto* button = scene->Find("Canvas/ClickButton")->GetComponent<RectTransform>();
    ASSERT_TRUE(canvas && button);
    // The same pixel is read in all the pictures of this test: 12 percent in from the left edge
    // and halfway up. A button at x 300 with width 200 gives x 324.
    Rect r = button->ScreenRect();
    // Left of the caption, inside the rounded corners.
    int x = static_cast<int>(r.x + r.width * 0.12f), y = static_cast<int>(r.y + r.height * 0.5f);
    Color32 plain = Render().GetPixel(x, y);

    auto* negative = Camera::main()->gameObject()->AddComponent<NegativeEffect>();
    Color32 overlay = Render().GetPixel(x, y);
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = Ref<Camera>(Camera::main());
    Color32 throughCamera = Render().GetPixel(x, y);
    canvas->worldCamera = Ref<Camera>();
    Color32 noCamera = Render().GetPixel(x, y);
    // The canvas mode and the effect are undone before the checks, and one more frame is run, so
    // later tests get the scene as it was even if a check fails.
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    Destroy(negative);
    Render();

    auto near = [](Color32 a, Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 12;
    };
    EXPECT_TRUE(near(overlay, plain)) << "an overlay canvas draws over the finished picture";
    // The negative takes each channel from 255, so a plain (240, 180, 40) is expected as (15, 75,
    // 215).
    EXPECT_TRUE(near(throughCamera, Color32(255 - plain.r, 255 - plain.g, 255 - plain.b, 255)))
        << "a camera canvas is drawn before the camera's effects";
    EXPECT_TRUE(near(noCamera, plain)) << "without its camera a camera canvas draws as an overlay";
}

}  // namespace
