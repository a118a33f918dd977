// The shaders are written in the part of GLSL that GLSL ES 3.0 shares with GLSL 330: the sandbox, with its
// image effect, outline, soft shadows, multisampling and a floor's foam line on, renders through an OpenGL ES 3.0 context (what a
// phone build gets) without a single shader error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/app/WindowedDriver.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Asset.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/WaveDistortionEffect.h"
#include "tests/support/GameContent.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

class GlesShaders : public tipsy::test::SceneTest {};

TEST_F(GlesShaders, TheSandboxRendersThroughAnEsContextWithoutShaderErrors) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    tipsy::test::UseGameContent();
    WindowedOptions o;
    o.VirtualClock = true;
    o.Window.Vsync = false;
    o.Window.Gles = true;
    o.QualityLevel = 2;  // soft shadows and multisampling: every variant the game can ask for
    WindowedDriver driver(o);
    ASSERT_TRUE(driver.Open()) << "no OpenGL ES 3.0 context under SDL's offscreen driver";
    ASSERT_TRUE(LoadScene("scenes/sandbox.json", scene));
    scene.FindObjectOfType<WaveDistortionEffect>(true)->setEnabled(true);
    // The floors' foam line, which the sandbox does not have.
    GameObject* foam = scene.CreateGameObject("Foam");
    foam->transform()->setPosition({0, 0.1f, 0});
    foam->AddComponent<MeshFilter>()->Mesh = Primitives::Frame({12, 12}, 0.6f, 1);
    foam->AddComponent<MeshRenderer>()->Materials = {std::make_shared<Material>("Foam")};
    driver.Attach(scene);
    Screenshot shot;
    for (int i = 0; i < 3; ++i) driver.Frame(i == 2 ? &shot : nullptr);
    EXPECT_FALSE(log.Contains("does not compile")) << log.Texts(LogLevel::Error).front();
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    std::set<uint32_t> colours;
    for (Color32 c : shot.Pixels()) colours.insert(c.r << 16 | c.g << 8 | c.b);
    EXPECT_GT(colours.size(), 500u);
}

}  // namespace
