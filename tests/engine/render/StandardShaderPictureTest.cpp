// The Standard shader's material properties as drawn by the GL backend under SDL's offscreen driver: a
// square facing the camera takes "_MainColor" where the light falls and "_AmbinetColor" in the shade, and
// "_MainTex_ST" repeats and slides a two-pixel texture across it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/OffscreenWindowTest.h"

using namespace engine;

namespace {

class StandardShaderPicture : public tipsy::test::OffscreenWindowTest {
protected:
    void SetUp() override {
        OffscreenWindowTest::SetUp();
        if (HasFatalFailure()) return;
        scene.CreateGameObject("Camera")->AddComponent<Camera>();
        // The sun shines straight along the camera's view, onto the square's face.
        light = scene.CreateGameObject("Sun")->AddComponent<Light>();
        light->Color = Color::white();
        light->Shadows = LightShadows::None;
        GameObject* square = scene.CreateGameObject("Square");
        square->transform()->setPosition({0, 0, 5});
        square->AddComponent<MeshFilter>()->Mesh = Primitives::Quad({2, 2});
        material = std::make_shared<Material>("Standard");
        square->AddComponent<MeshRenderer>()->Materials = {material};
    }
    Color32 Centre() {
        const Screenshot s = Render();
        return s.GetPixel(s.width() / 2, s.height() / 2);
    }
    // The row through the middle of the square, from its left edge to its right edge.
    std::vector<Color32> MiddleRow() {
        const Screenshot s = Render();
        Camera* camera = Camera::main();
        const int left = static_cast<int>(camera->WorldToScreenPoint({-0.95f, 0, 5}).x);
        const int right = static_cast<int>(camera->WorldToScreenPoint({0.95f, 0, 5}).x);
        std::vector<Color32> row;
        for (int x = left; x <= right; ++x) row.push_back(s.GetPixel(x, s.height() / 2));
        return row;
    }

    Light* light = nullptr;
    MaterialPtr material;
};

struct ColourCase {
    const char* Name;
    Color Main, Ambient;
    bool Sunlit;
};

TEST_F(StandardShaderPicture, TheMainColourTintsTheLitSurfaceAndTheAmbientColourItsShade) {
    const ColourCase cases[] = {
        {"both red in the sun", Color(1, 0, 0, 1), Color(1, 0, 0, 1), true},
        {"both white in the sun", Color::white(), Color::white(), true},
        {"green shade, no sun", Color(1, 0, 1, 1), Color(0, 1, 0, 1), false},
        {"blue light, white shade, no sun", Color(0, 0, 1, 1), Color::white(), false},
        {"blue light in the sun, black shade", Color(0, 0, 1, 1), Color::black(), true},
    };
    // Without the sun only the ambient light falls on the square, which faces sideways: half sky, half
    // ground.
    const RenderSettings& env = RenderSettings::Of(nullptr);
    const Color shade = Color::Lerp(env.AmbientGroundColor, env.AmbientSkyColor, 0.5f);
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.Name);
        material->SetColor("_MainColor", c.Main);
        material->SetColor("_AmbinetColor", c.Ambient);
        light->setEnabled(c.Sunlit);
        const Color32 got = Centre();
        const float sun = c.Sunlit ? 1.0f : 0.0f;
        const float want[3] = {shade.r * c.Ambient.r + sun * c.Main.r, shade.g * c.Ambient.g + sun * c.Main.g,
                               shade.b * c.Ambient.b + sun * c.Main.b};
        const int channels[3] = {got.r, got.g, got.b};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(channels[i], std::min(want[i], 1.0f) * 255, 3) << "channel " << i;
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

struct TilingCase {
    const char* Name;
    Vector4 ST;
    int Stripes;       // black and white runs across the square
    bool StartsWhite;  // at its left edge
};

TEST_F(StandardShaderPicture, TheTextureTilingRepeatsAndItsOffsetSlidesTheTexture) {
    auto texture = std::make_shared<Texture2D>(2, 1);
    texture->SetPixel(0, 0, Color32(0, 0, 0, 255));
    texture->SetPixel(1, 0, Color32(255, 255, 255, 255));
    texture->Filter = FilterMode::Point;
    texture->Wrap = TextureWrapMode::Repeat;
    texture->Apply();
    material->SetTexture("_MainTex", texture);
    const TilingCase cases[] = {
        {"once", {1, 1, 0, 0}, 2, false},
        {"four times across", {4, 1, 0, 0}, 8, false},
        {"once, slid by half", {1, 1, 0.5f, 0}, 2, true},
        {"three times, slid by a quarter", {3, 1, 0.25f, 0}, 7, false},
    };
    for (const TilingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        material->SetVector("_MainTex_ST", c.ST);
        const std::vector<Color32> row = MiddleRow();
        ASSERT_GT(row.size(), 100u);
        int stripes = 1;
        for (size_t i = 1; i < row.size(); ++i) stripes += (row[i].g > 128) != (row[i - 1].g > 128);
        EXPECT_EQ(stripes, c.Stripes);
        EXPECT_EQ(row.front().g > 128, c.StartsWhite);
    }
}

}  // namespace
