// Renderers in the world: world-space bounds of mesh, sprite and skinned renderers, the bone palette
// following its bones and a swapped mesh, sprite and particle draws, and image effects run in component
// order on the camera even on the null backend.
#include <gtest/gtest.h>

#include "engine/assets/Template.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WaveDistortionEffect.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// The tests build small object trees in the fixture's scene. Most ask a renderer directly for its
// bounds, bone palette or draw requests, calling Collect themselves without a backend. The image
// effect tests instead put a SceneRenderer over a NullBackend and let Step run whole frames, then
// read what the effects and the backend recorded.
class RendererTest : public tipsy::test::SceneTest {};

TEST_F(RendererTest, BoundsFollowTheTransformIncludingRotationAndScale) {
    GameObject* go = scene.CreateGameObject("Floor");
    go->AddComponent<MeshFilter>()->Mesh = Primitives::Box({8, 3, 8});
    auto* r = go->AddComponent<MeshRenderer>();
    go->transform()->setPosition({0, 10, 5});
    EXPECT_EQ(r->bounds().center, Vector3(0, 10, 5));
    EXPECT_EQ(r->bounds().size(), Vector3(8, 3, 8));

    go->transform()->setEulerAngles({0, 45, 0});
    // Scale works along the object's own axes before the turn: 8 x 3 x 8 first becomes 4 x 6 x 8.
    // Y is the axis of the turn, so its 6 stays as it is.
    go->transform()->setLocalScale({0.5f, 2, 1});
    Bounds b = r->bounds();
    // A 4 x 6 x 8 box turned 45 degrees about Y spans (4 + 8) / sqrt 2 on X and Z.
    EXPECT_NEAR(b.size().x, 12 / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(b.size().z, 12 / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(b.size().y, 6, 1e-3f);
}

TEST_F(RendererTest, SkinnedPaletteFollowsBonesAndSurvivesAMeshSwap) {
    // Two vertices, each bound fully to one of two bones.
    auto mesh = std::make_shared<Mesh>();
    mesh->Vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh->Triangles = {0, 1, 2};
    // No weights are written: a fresh entry already ties its vertex to bone 0, and only vertex 1
    // is moved to bone 1 by changing its index.
    mesh->BoneWeights.resize(3);
    mesh->BoneWeights[1].BoneIndex[0] = 1;
    // A bind pose undoes the bone's place at binding time. The head is bound at y 1, hence the
    // shift by -1. The order must match `Bones` below, since the weights refer to both by index.
    mesh->BindPoses = {Matrix4x4::identity(), Matrix4x4::Translate({0, -1, 0})};
    mesh->MarkChanged();

    GameObject* root = scene.CreateGameObject("Character");
    GameObject* hips = scene.CreateGameObject("Hips", root->transform());
    GameObject* head = scene.CreateGameObject("Head", hips->transform());
    head->transform()->setLocalPosition({0, 1, 0});
    auto* skin = root->AddComponent<SkinnedMeshRenderer>();
    skin->Mesh = mesh;
    skin->Bones = {hips->transform(), head->transform()};
    skin->Materials = {std::make_shared<Material>("Standard")};

    head->transform()->setLocalPosition({0, 3, 0});
    // Each entry is the bone's current matrix times its bind pose. For the head's vertex the bind
    // pose takes y 1 to 0, and the head, now at y 3, carries it to 3.
    const auto& palette = skin->Palette();
    ASSERT_EQ(palette.size(), 2u);
    // The head's vertex sits one unit above the head's bind position: now at y 3.
    EXPECT_EQ(palette[1].MultiplyPoint3x4({0, 1, 0}), Vector3(0, 3, 0));
    EXPECT_GE(skin->bounds().max().y, 3.0f);

    // The copy brings the weights and bind poses along, so the bones still fit and just one vertex
    // differs. Its height of 1.5 becomes 1.5 - 1 + 3 = 3.5.
    auto swapped = std::make_shared<Mesh>(*mesh);
    swapped->Vertices[1] = {0, 1.5f, 0};
    swapped->MarkChanged();
    skin->setSharedMesh(swapped);
    std::vector<DrawRequest> draws;
    skin->Collect({}, draws);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].MeshData, swapped.get());
    ASSERT_NE(draws[0].Bones, nullptr);
    EXPECT_EQ((*draws[0].Bones)[1].MultiplyPoint3x4({0, 1.5f, 0}), Vector3(0, 3.5f, 0));
}

TEST_F(RendererTest, ASkinnedRenderersSetBoxIsInItsRootBonesSpaceAndKeptByTemplates) {
    GameObject* root = scene.CreateGameObject("Body");
    GameObject* hips = scene.CreateGameObject("Hips", root->transform());
    hips->transform()->setLocalPosition({0, 2, 0});
    auto* skin = root->AddComponent<SkinnedMeshRenderer>();
    skin->Mesh = Primitives::Box({1, 1, 1});
    EXPECT_EQ(skin->localBounds(), skin->Mesh->bounds()) << "none set: the mesh's own";

    // The second argument is the full size, while the saved form holds extents, which are half of
    // it: {2, 2, 2} is written as [1, 1, 1].
    const Bounds box({0, 1, 0}, {2, 2, 2});
    skin->setLocalBounds(box);
    EXPECT_EQ(skin->localBounds(), box);
    EXPECT_EQ(skin->bounds().center, Vector3(0, 1, 0)) << "the renderer's space without a root bone";
    // The same box is now read in the hips' space. They sit at y 2, so its centre moves from y 1
    // to y 3 with no new call to setLocalBounds.
    skin->RootBone = hips->transform();
    EXPECT_EQ(skin->bounds().center, Vector3(0, 3, 0));
    EXPECT_EQ(skin->bounds().size(), Vector3(2, 2, 2));

    Json saved = SaveTree(root);
    EXPECT_EQ(saved["components"][0]["LocalBounds"], Json::parse(R"({"center":[0,1,0],"extents":[1,1,1]})"));
    std::vector<std::string> errors;
    auto copy = Template::FromJson(saved, "body.json", errors);
    ASSERT_TRUE(copy) << errors.front();
    EXPECT_EQ(copy->Root()->GetComponent<SkinnedMeshRenderer>()->LocalBounds, box);

    // A box without its extents is not filled in with defaults: the whole template is refused, and
    // the one error gives the path to the field.
    saved["components"][0]["LocalBounds"] = Json::parse(R"({"center":[0,1,0]})");
    errors.clear();
    EXPECT_FALSE(Template::FromJson(saved, "body.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("body.json: /components/0/LocalBounds: expected a box {\"center\"", 0), 0u)
        << errors[0];
}

TEST_F(RendererTest, SpritesShareOneMaterialAndCarryTheirColourAndPicture) {
    GameObject* a = scene.CreateGameObject("A");
    auto* sa = a->AddComponent<SpriteRenderer>();
    sa->Color = Color(1, 0, 0, 0.5f);
    sa->Size = {2, 1};
    GameObject* b = scene.CreateGameObject("B");
    auto* sb = b->AddComponent<SpriteRenderer>();
    sb->Sprite = Texture2D::Disc();
    std::vector<DrawRequest> draws;
    sa->Collect({}, draws);
    sb->Collect({}, draws);
    ASSERT_EQ(draws.size(), 2u);
    // Colour and picture travel in the draw request and not in the material, which is why sprites
    // that look different can still share one.
    EXPECT_EQ(draws[0].MaterialData, draws[1].MaterialData);
    EXPECT_TRUE(draws[0].MaterialData->IsTransparent());
    EXPECT_EQ(draws[0].Tint, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(draws[1].MainTexture, Texture2D::Disc().get());
    EXPECT_FALSE(draws[0].CastShadows);
    EXPECT_EQ(sa->bounds().size(), Vector3(2, 1, 0));
}

TEST_F(RendererTest, ParticleBurstFliesFallsAndDies) {
    GameObject* go = scene.CreateGameObject("Sparks");
    auto* p = go->AddComponent<ParticleSystem>();
    p->BurstCount = 12;
    p->StartLifetime = {0.5f, 0.5f};
    p->StartSpeed = {4, 4};
    // Without any spread all the particles rise along the same line at the same speed, so the
    // height of the first draw stands for the whole burst.
    p->ConeAngle = 0;
    p->Duration = 0.3f;
    p->Play();
    EXPECT_EQ(p->particleCount(), 12);
    Step(15);  // a quarter of a second: flown up, slowed by gravity
    std::vector<DrawRequest> draws;
    RenderView view;
    p->Collect(view, draws);
    ASSERT_EQ(draws.size(), 12u);
    float y = draws[0].World.GetPosition().y;
    EXPECT_GT(y, 0.5f);
    EXPECT_LT(y, 1.0f) << "gravity slows the rise below 4 x 0.25";
    // 35 steps at 60 a second make about 0.58 s, past both the lifetime of 0.5 and the duration of
    // 0.3. The system stops playing only when both are over.
    Step(20);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

// Records the order effects run in and the pictures they were handed.
class RecordingEffect : public ImageEffect {
public:
    std::vector<std::string>* Calls = nullptr;
    std::string Label;
    // These pointers are read after the frame has ended, so they hold only while the renderer
    // keeps its pictures alive.
    const RenderTexture* Source = nullptr;
    const RenderTexture* Destination = nullptr;
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        Calls->push_back(Label);
        Source = &source;
        Destination = &destination;
        // The base class still passes the picture on. Its blit is what the draw call count in the
        // test below measures.
        ImageEffect::OnRenderImage(source, destination);
    }
};

TEST_F(RendererTest, ImageEffectsRunInComponentOrderOnTheNullBackend) {
    GameObject* cam = scene.CreateGameObject("Camera");
    cam->AddComponent<Camera>();
    std::vector<std::string> calls;
    auto add = [&](const char* label) {
        auto* e = cam->AddComponent<RecordingEffect>();
        // OnRenderImage uses `Calls` without a null check, so it must be set before the first
        // Step.
        e->Calls = &calls;
        e->Label = label;
        return e;
    };
    RecordingEffect* first = add("first");
    RecordingEffect* off = add("disabled");
    RecordingEffect* last = add("last");
    // The disabled effect sits between the other two, so the chain has to close over the gap:
    // `last` must read what `first` wrote.
    off->setEnabled(false);
    NullBackend backend;
    SceneRenderer renderer(scene, backend);

    Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last", "first", "last"}));
    EXPECT_EQ(first->Destination, last->Source) << "each effect reads what the one before it wrote";
    EXPECT_TRUE(last->Destination->isScreen());
    EXPECT_FALSE(first->Source->isScreen());
    EXPECT_EQ(first->Source->width(), 540);
    // The count covers one frame: two steps with two effects each would otherwise add up to 4.
    EXPECT_EQ(backend.stats().DrawCalls, 2) << "two blits in the last frame";
}

TEST_F(RendererTest, WaveDistortionDrivesItsMaterialAndDropsItWhenDisabled) {
    GameObject* cam = scene.CreateGameObject("Camera");
    cam->AddComponent<Camera>();
    auto* wave = cam->AddComponent<WaveDistortionEffect>();
    // Just under the limit, so a single step carries the clock over it. It then restarts at
    // exactly 0 and drops the remainder.
    wave->TimeX = 99.99f;
    wave->Wavy = 0.7f;
    NullBackend backend;
    SceneRenderer renderer(scene, backend);
    Step(1);
    ASSERT_NE(wave->effectMaterial(), nullptr);
    EXPECT_FLOAT_EQ(wave->effectMaterial()->GetFloat("_Wavy"), 0.7f);
    EXPECT_FLOAT_EQ(wave->TimeX, 0) << "the clock wraps past 100";
    EXPECT_EQ(wave->effectMaterial()->GetVector("_ScreenResolution"), Vector4(540, 960, 0, 0));
    // The material goes at once, within the call and without another Step, so a pointer to it must
    // not be kept across disabling.
    wave->setEnabled(false);
    EXPECT_EQ(wave->effectMaterial(), nullptr);
}

}  // namespace
