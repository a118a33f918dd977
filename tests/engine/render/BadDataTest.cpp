// Broken render data never takes the game down: a mesh whose triangles point past its vertices, bone
// indices beyond the palette, a shader that does not compile and an image effect without an effect shader
// each get one clear error line, and everything else in the frame is still drawn.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/WindowedDriver.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// Blits through a surface shader, which cannot draw a picture: the copy happens instead.
class WrongShaderEffect : public ImageEffect {
public:
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        // Static, so the same material serves every frame; the test draws three frames and expects
        // the fallback to be logged once.
        static Material standard("Standard");
        Graphics::Blit(source, destination, &standard);
    }
};

class BadRenderData : public tipsy::test::SceneTest {
protected:
    // Takes the pointers by value and moves them into the components, so the caller's own copies
    // stay usable, as with red, which several objects share.
    GameObject* Object(const char* name, Vector3 at, MeshPtr mesh, MaterialPtr material) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform()->setPosition(at);
        go->AddComponent<MeshFilter>()->Mesh = std::move(mesh);
        go->AddComponent<MeshRenderer>()->Materials = {std::move(material)};
        return go;
    }
};

TEST_F(BadRenderData, IsReportedOnceAndTheRestOfTheFrameIsDrawn) {
    // The final 0 keeps a video driver already chosen in the environment. It has to be set before
    // Open, where SDL would look for it.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowedDriver driver({.VirtualClock = true});
    ASSERT_TRUE(driver.Open());
    GameObject* cam = scene.CreateGameObject("Camera");
    cam->transform()->setPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->BackgroundColor = Color::black();
    cam->AddComponent<WrongShaderEffect>();
    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform()->setEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();

    auto red = std::make_shared<Material>("Unlit");
    red->setColor(Color::red());
    Object("Good", {0, 0, 0}, Primitives::Box({2, 2, 2}), red);

    // Works on a copy of the box, so the edits below touch this mesh alone.
    auto broken = std::make_shared<Mesh>(*Primitives::Box());
    broken->Name = "Broken";
    // 9999 is far past the box's 24 vertices. The 0 and 1 that follow complete the triple, so the
    // index count stays a multiple of three and the range is the only thing wrong.
    broken->Triangles.push_back(9999);
    broken->Triangles.insert(broken->Triangles.end(), {0, 1});
    broken->MarkChanged();
    Object("BadIndices", {-2.2f, 0, 0}, broken, red);

    ShaderDefinition bad;
    bad.Name = "Test/DoesNotCompile";
    bad.Vertex = "void main() { gl_Position = vec4(0.0); }";
    // undefinedThing is declared nowhere, so the fragment stage is what fails to compile.
    bad.Fragment = "void main() { fragColor = undefinedThing; }";
    auto badMaterial = std::make_shared<Material>(Shader::Register(bad));
    Object("BadShader", {2.2f, 0, 0}, Primitives::Box(), badMaterial);

    auto skinned = std::make_shared<Mesh>(*Primitives::Box());
    // Every vertex hangs with full weight on bone 99, while the mesh has one bind pose and the
    // renderer one bone, so 0 is the only index within the palette.
    skinned->BoneWeights.assign(skinned->Vertices.size(), BoneWeight{{99, 0, 0, 0}, {1, 0, 0, 0}});
    skinned->BindPoses = {Matrix4x4::identity()};
    skinned->MarkChanged();
    GameObject* character = scene.CreateGameObject("Character");
    character->transform()->setPosition({0, 3, 0});
    auto* skin = character->AddComponent<SkinnedMeshRenderer>();
    skin->Mesh = skinned;
    skin->Bones = {character->transform()};
    skin->Materials = {red};

    driver.Attach(scene);
    Screenshot shot;
    // Three frames, so a message repeated per frame would push the counts below past 1. Only the
    // last frame is captured.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(driver.Frame(i == 2 ? &shot : nullptr));

    EXPECT_EQ(log.Count("Mesh \"Broken\": a triangle or sub-mesh refers past its 24 vertices"), 1);
    EXPECT_EQ(log.Count("Shader \"Test/DoesNotCompile\" does not compile"), 1);
    EXPECT_EQ(log.Count("\"Standard\" is not an image-effect shader; copying"), 1);
    // The good box is centred on the origin, so the projected origin is a pixel that must be red;
    // the background is black.
    Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    Color32 c = shot.GetPixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.g, 40) << "the good box is drawn, through the copy the broken effect fell back to";
}

}  // namespace
