// The sea's shaders as drawn by the GL backend under SDL's offscreen driver, seen from straight above: a calm,
// sunlit "Water" surface shows its colour itself however bright or warm the sun, and the "Foam" ring on a "Frame" is
// solid white against the floor it surrounds, clear beyond its outer edge, and broken into lace between.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "tests/support/OffscreenWindowTest.h"

using namespace engine;

namespace {

class WaterShaderPicture : public tipsy::test::OffscreenWindowTest {
protected:
    void SetUp() override {
        OffscreenWindowTest::SetUp();
        if (HasFatalFailure()) return;
        GameObject* view = scene.CreateGameObject("Camera");
        view->transform()->setPosition({0, 6, 0});
        view->transform()->setEulerAngles({90, 0, 0});
        camera = view->AddComponent<Camera>();
        camera->BackgroundColor = Color::black();
        GameObject* sun = scene.CreateGameObject("Sun");
        sun->transform()->setEulerAngles({50, 30, 0});
        light = sun->AddComponent<Light>();
        light->Shadows = LightShadows::None;
    }
    MaterialPtr Add(const char* name, MeshPtr mesh, const char* shader) {
        GameObject* o = scene.CreateGameObject(name);
        o->AddComponent<MeshFilter>()->Mesh = std::move(mesh);
        auto material = std::make_shared<Material>(shader);
        o->AddComponent<MeshRenderer>()->Materials = {material};
        return material;
    }
    Color32 At(const Screenshot& s, Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return s.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    Camera* camera = nullptr;
    Light* light = nullptr;
};

TEST_F(WaterShaderPicture, ACalmSunlitSeaShowsItsOwnColourWhateverTheSunsStrengthAndTint) {
    MaterialPtr sea = Add("Sea", Primitives::WaterGrid({20, 20}, 4), "Water");
    const Color colour(0.18f, 0.77f, 0.71f, 1);
    sea->SetColor("_Color", colour);
    sea->SetColor("_DeepColor", colour);
    sea->SetColor("_DeepTint", Color::white());
    sea->SetColor("_FoamColor", Color(1, 1, 1, 0));
    sea->SetFloat("_WaveHeight", 0);
    sea->SetFloat("_Specular", 0);
    struct Sun {
        Color Tint;
        float Intensity;
    };
    for (Sun sun : {Sun{Color::white(), 0.5f}, Sun{Color::white(), 1.2f}, Sun{Color(1, 0.84f, 0.69f, 1), 0.8f}}) {
        SCOPED_TRACE(sun.Intensity);
        light->Color = sun.Tint;
        light->Intensity = sun.Intensity;
        const Screenshot s = Render();
        const Color32 got = At(s, {0, 0, 0});
        EXPECT_NEAR(got.r, colour.r * 255, 4);
        EXPECT_NEAR(got.g, colour.g * 255, 4);
        EXPECT_NEAR(got.b, colour.b * 255, 4);
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(WaterShaderPicture, FoamIsSolidAgainstTheFloorClearBeyondAndLaceBetween) {
    // A ring 1 wide around a 2 x 2 floor: v is 0 at |x| = 1 and 1 at |x| = 2.
    MaterialPtr foam = Add("Foam", Primitives::Frame({4, 4}, 1, 0.5f), "Foam");
    foam->SetColor("_Color", Color::white());
    foam->SetFloat("_WaveHeight", 0);
    const Screenshot s = Render();
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        const Color32 solid = At(s, {side * 1.08f, 0, 0.3f});
        EXPECT_GT(std::min({solid.r, solid.g, solid.b}), 180) << "white where it meets the floor";
        const Color32 beyond = At(s, {side * 2.3f, 0, 0.3f});
        EXPECT_LT(std::max({beyond.r, beyond.g, beyond.b}), 10) << "nothing past the ring";
    }
    // Six tenths of the way out, along one side, the lace comes and goes.
    int least = 255, most = 0;
    for (float z = -1.5f; z <= 1.5f; z += 0.05f) {
        const Color32 c = At(s, {1.6f, 0, z});
        least = std::min<int>(least, c.g);
        most = std::max<int>(most, c.g);
    }
    EXPECT_GT(most - least, 40) << "from " << least << " to " << most;
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

}  // namespace
