// Materials as the fades use them: the blend values and render queue of a standard material switched to
// transparent and back, what the renderer makes of those values (blend state, the transparent list, back
// to front), shared against per-renderer materials, and material files refused with their place named.
#include <gtest/gtest.h>

#include "engine/render/MaterialJson.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/SceneRenderer.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// What a fade records before switching a standard material to transparent, so it can put it back.
struct Recorded {
    // Of fills the fields by position, so the order here and the order of its list must change
    // together; two swapped integers would still compile.
    int Src, Dst, ZWrite, Queue;
    bool AlphaTest, AlphaBlend, Premultiply;
    Color Tint;

    static Recorded Of(const Material& m) {
        return {m.GetInt("_SrcBlend"),
                m.GetInt("_DstBlend"),
                m.GetInt("_ZWrite"),
                m.renderQueue(),
                m.IsKeywordEnabled("_ALPHATEST_ON"),
                m.IsKeywordEnabled("_ALPHABLEND_ON"),
                m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"),
                m.color()};
    }
    // Writes back each recorded value, so it undoes a fade whatever the fade changed among them.
    // It has to get the same material that Of read, or the values of one material end up in
    // another.
    void Restore(Material& m) const {
        m.SetInt("_SrcBlend", Src);
        m.SetInt("_DstBlend", Dst);
        m.SetInt("_ZWrite", ZWrite);
        // Each keyword is set in both directions: one recorded as on is switched on again, and one
        // that the fade added is switched off. Merely enabling the recorded ones would leave
        // _ALPHABLEND_ON behind.
        for (auto [word, on] : {std::pair{"_ALPHATEST_ON", AlphaTest},
                                {"_ALPHABLEND_ON", AlphaBlend},
                                {"_ALPHAPREMULTIPLY_ON", Premultiply}})
            on ? m.EnableKeyword(word) : m.DisableKeyword(word);
        m.setRenderQueue(Queue);
        m.setColor(Tint);
    }
};

// The blend numbers 5 and 10 come out as SrcAlpha and OneMinusSrcAlpha in the blend state. Depth
// writing stays on, unlike with the Unlit/Fade shader, and queue 3000 moves the object to the
// transparent list.
void SwitchToTransparent(Material& m) {
    m.SetInt("_SrcBlend", 5);
    m.SetInt("_DstBlend", 10);
    m.SetInt("_ZWrite", 1);
    m.DisableKeyword("_ALPHATEST_ON");
    m.EnableKeyword("_ALPHABLEND_ON");
    m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
    m.setRenderQueue(3000);
}

class MaterialTest : public tipsy::test::SceneTest {
protected:
    // Puts a box with a single material into the scene. The material pointer is taken by value, so
    // a caller that passes the same one twice gets two renderers sharing one material.
    MeshRenderer* Box(const char* name, Vector3 at, MaterialPtr m) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform()->setPosition(at);
        go->AddComponent<MeshFilter>()->Mesh = Primitives::Box();
        auto* r = go->AddComponent<MeshRenderer>();
        r->Materials = {std::move(m)};
        return r;
    }
    // The camera stands at z -10, unrotated, and looks along +Z, so an object's depth is its z
    // plus 10: a box at z 8 is 18 away.
    Camera* LookingAlongZ() {
        GameObject* go = scene.CreateGameObject("Camera");
        go->transform()->setPosition({0, 0, -10});
        return go->AddComponent<Camera>();
    }
    // Keeps the order of the draws, so a comparison with a list of names checks the drawing order
    // as well. The names are read through the owners, which must still exist.
    static std::vector<std::string> Names(const std::vector<DrawRequest>& draws) {
        std::vector<std::string> out;
        for (auto& d : draws) out.push_back(d.Owner->gameObject()->name());
        return out;
    }
};

TEST_F(MaterialTest, StandardMaterialStartsOpaqueWithTheUsualBlendValues) {
    Material m("Standard");
    EXPECT_EQ(m.GetInt("_SrcBlend"), 1);
    EXPECT_EQ(m.GetInt("_DstBlend"), 0);
    EXPECT_EQ(m.GetInt("_ZWrite"), 1);
    EXPECT_EQ(m.renderQueue(), 2000);
    EXPECT_FALSE(m.IsTransparent());
    // The integers 1, 0 and 1 checked above show up here as One, Zero and depth writing on.
    EXPECT_EQ(m.blendState(), (BlendState{BlendFactor::One, BlendFactor::Zero, true, CullMode::Back}));
    EXPECT_EQ(m.color(), Color::white());
}

TEST_F(MaterialTest, FadeSwitchChangesBlendStateAndQueueAndRestoreBringsEverythingBack) {
    Material m("Standard");
    m.setColor(Color(0.91f, 0.77f, 0.42f, 1));
    // The material starts out alpha-tested in queue 2450, away from the defaults, so a Restore
    // that just put the defaults back would fail.
    m.EnableKeyword("_ALPHATEST_ON");
    m.setRenderQueue(2450);
    // The record has to be taken before the switch; afterwards the old values are gone from the
    // material.
    Recorded before = Recorded::Of(m);

    SwitchToTransparent(m);
    // Fading lowers the alpha alone; the record still holds the tint with alpha 1, which Restore
    // has to bring back.
    m.setColor(Color(0.91f, 0.77f, 0.42f, 0.25f));
    EXPECT_EQ(m.blendState().Src, BlendFactor::SrcAlpha);
    EXPECT_EQ(m.blendState().Dst, BlendFactor::OneMinusSrcAlpha);
    EXPECT_TRUE(m.blendState().ZWrite);
    EXPECT_TRUE(m.IsTransparent());
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHATEST_ON"));
    // The premultiply keyword picks a variant of the standard shader; the alpha-test keyword no longer does.
    unsigned premultiply = 1u << m.shader()->KeywordIndex("_ALPHAPREMULTIPLY_ON");
    // A keyword's index is its bit in VariantBits: index 2, for example, gives the mask 1 << 2 =
    // 4.
    unsigned alphaTest = 1u << m.shader()->KeywordIndex("_ALPHATEST_ON");
    EXPECT_TRUE(m.VariantBits() & premultiply);
    EXPECT_FALSE(m.VariantBits() & alphaTest);

    before.Restore(m);
    // The outcome is compared with plain numbers rather than with the first record, so a value
    // read wrongly and written back just as wrongly would still be noticed.
    Recorded after = Recorded::Of(m);
    EXPECT_EQ(after.Src, 1);
    EXPECT_EQ(after.Dst, 0);
    EXPECT_EQ(after.ZWrite, 1);
    EXPECT_EQ(after.Queue, 2450);
    EXPECT_TRUE(after.AlphaTest);
    EXPECT_FALSE(after.AlphaBlend);
    EXPECT_FALSE(after.Premultiply);
    EXPECT_EQ(after.Tint, before.Tint);
    EXPECT_FALSE(m.IsTransparent());
    EXPECT_EQ(m.blendState(), (BlendState{BlendFactor::One, BlendFactor::Zero, true, CullMode::Back}));
}

TEST_F(MaterialTest, RendererMovesToTheTransparentPassWhileFadedAndBackAfterwards) {
    auto shared = std::make_shared<Material>("Standard");
    MeshRenderer* fading = Box("Fading", {0, 0, 0}, shared);
    Box("Neighbour", {2, 0, 0}, shared);
    Camera* camera = LookingAlongZ();
    NullBackend backend;
    SceneRenderer renderer(scene, backend);

    // The copy must be made before the switch: on the shared material both boxes would turn
    // transparent, and the neighbour would be missing from the opaque list.
    Material* own = fading->material();
    Recorded before = Recorded::Of(*own);
    SwitchToTransparent(*own);
    SceneFrame faded = renderer.BuildFrame(*camera);
    EXPECT_EQ(Names(faded.Opaque), std::vector<std::string>{"Neighbour"});
    EXPECT_EQ(Names(faded.Transparent), std::vector<std::string>{"Fading"});

    before.Restore(*own);
    // The lists are built anew from the current material values, so a change to a material shows
    // in the next BuildFrame without telling the renderer.
    SceneFrame restored = renderer.BuildFrame(*camera);
    EXPECT_EQ(restored.Opaque.size(), 2u);
    EXPECT_TRUE(restored.Transparent.empty());
}

TEST_F(MaterialTest, MaterialMakesAnOwnCopyWhileSharedMaterialChangesEveryUser) {
    auto shared = std::make_shared<Material>("Standard");
    MeshRenderer* a = Box("A", {0, 0, 0}, shared);
    MeshRenderer* b = Box("B", {2, 0, 0}, shared);

    // Neither renderer has asked for a copy yet, so both still point to the same material and the
    // red reaches B.
    a->sharedMaterial()->setColor(Color::red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());

    Material* own = a->material();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), own) << "after material() the renderer draws with its copy";
    own->setColor(Color::blue());
    own->SetInt("_SrcBlend", 5);
    // B keeps the red from before the copy was made; the blue and the blend value 5 went into A's
    // copy alone.
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());
    EXPECT_EQ(b->sharedMaterial()->GetInt("_SrcBlend"), 1);
    EXPECT_EQ(own->Name, "Standard (Instance)");
}

TEST_F(MaterialTest, TransparentObjectsAreDrawnBackToFrontAfterOpaqueOnes) {
    auto glass = std::make_shared<Material>("Unlit/Fade");
    auto solid = std::make_shared<Material>("Standard");
    // The glass boxes are created near, far, middle, at depths 8, 18 and 13. The expected order
    // 18, 13, 8 therefore cannot come from the order of creation.
    Box("NearGlass", {0, 0, -2}, glass);
    Box("FarGlass", {0, 0, 8}, glass);
    Box("MiddleGlass", {0, 0, 3}, glass);
    Box("Solid", {1, 0, 0}, solid);
    Camera* camera = LookingAlongZ();
    NullBackend backend;
    SceneRenderer renderer(scene, backend);

    SceneFrame f = renderer.BuildFrame(*camera);
    EXPECT_EQ(Names(f.Opaque), std::vector<std::string>{"Solid"});
    EXPECT_EQ(Names(f.Transparent), (std::vector<std::string>{"FarGlass", "MiddleGlass", "NearGlass"}));

    // A sorting order puts an object on top of nearer ones; a later queue goes after every earlier one.
    scene.Find("FarGlass")->GetComponent<MeshRenderer>()->SortingOrder = 1;
    auto overlay = std::make_shared<Material>("Unlit/Fade");
    overlay->setRenderQueue(3100);
    // At depth 30 this box is the farthest, so distance alone would draw it first. It also comes
    // after FarGlass with its sorting order of 1, so the queue is compared before the sorting
    // order, and the sorting order before the distance.
    Box("LateQueue", {0, 0, 20}, overlay);
    f = renderer.BuildFrame(*camera);
    EXPECT_EQ(Names(f.Transparent),
              (std::vector<std::string>{"MiddleGlass", "NearGlass", "FarGlass", "LateQueue"}));
}

TEST_F(MaterialTest, ObjectsOutsideTheViewAreNotDrawnButStillCastShadows) {
    auto solid = std::make_shared<Material>("Standard");
    Box("InView", {0, 0, 5}, solid);
    // Ten units behind the camera, which stands at z -10.
    Box("Behind", {0, 0, -20}, solid);
    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform()->setEulerAngles({50, 135, 0});
    sun->AddComponent<Light>();
    Camera* camera = LookingAlongZ();
    NullBackend backend;
    SceneRenderer renderer(scene, backend);

    SceneFrame f = renderer.BuildFrame(*camera);
    EXPECT_EQ(Names(f.Opaque), std::vector<std::string>{"InView"});
    // The list of casters is not cut down to the camera's view, because an object out of sight can
    // still throw its shadow into the picture.
    EXPECT_EQ(f.ShadowCasters.size(), 2u);
}

TEST_F(MaterialTest, ChangingTheShaderKeepsSharedValuesAndAddsTheNewDefaults) {
    Material m("Unlit");
    m.setColor(Color::green());
    m.setShader(Shader::Find("Standard"));
    EXPECT_EQ(m.color(), Color::green());
    EXPECT_TRUE(m.HasProperty("_EmissionColor"));
    // The material has no queue of its own here, which is why it takes the shader's: 2000 with
    // Standard and 3000 with Unlit/Fade.
    EXPECT_EQ(m.renderQueue(), 2000);
    m.setShader(Shader::Find("Unlit/Fade"));
    EXPECT_EQ(m.renderQueue(), 3000) << "the queue follows the new shader";
}

TEST_F(MaterialTest, AFadeShaderBringsItsBlendingAndTheOldShaderTakesItBack) {
    Material m("Unlit");
    m.SetInt("_Cull", 0);  // the material's own choice: it stays whatever the shader
    m.setShader(Shader::Find("Unlit/Fade"));
    // The test sets no blend value itself, so what is read here comes with the shader.
    BlendState faded = m.blendState();
    EXPECT_EQ(faded.Src, BlendFactor::SrcAlpha);
    EXPECT_EQ(faded.Dst, BlendFactor::OneMinusSrcAlpha);
    EXPECT_FALSE(faded.ZWrite);
    EXPECT_EQ(m.GetInt("_Cull"), 0);

    // Blend values that came with the fade shader must not stay on the material as if they were
    // its own, or it would go on blending under the opaque shader.
    m.setShader(Shader::Find("Unlit"));
    BlendState back = m.blendState();
    EXPECT_EQ(back.Src, BlendFactor::One);
    EXPECT_EQ(back.Dst, BlendFactor::Zero);
    EXPECT_TRUE(back.ZWrite);
    EXPECT_EQ(m.GetInt("_Cull"), 0);
}

TEST_F(MaterialTest, MaterialJsonRoundTripsAndNamesEveryMistake) {
    LoadContext ctx("materials/floor.json");
    Json good = Json::parse(R"({"shader": "Standard", "color": "#E9C46A", "renderQueue": 2100,
        "ints": {"_ZWrite": 0}, "floats": {"_Cutoff": 0.3}, "keywords": ["_ALPHATEST_ON"]})");
    MaterialPtr m = MaterialJson::Parse(good, ctx);
    ASSERT_TRUE(m) << (ctx.Errors().empty() ? "" : ctx.Errors().front());
    EXPECT_EQ(m->renderQueue(), 2100);
    EXPECT_EQ(m->GetInt("_ZWrite"), 0);
    EXPECT_FLOAT_EQ(m->GetFloat("_Cutoff"), 0.3f);
    EXPECT_TRUE(m->IsKeywordEnabled("_ALPHATEST_ON"));
    LoadContext again("copy.json");
    MaterialPtr copy = MaterialJson::Parse(MaterialJson::Save(*m), again);
    ASSERT_TRUE(copy);
    // Comparing the saved forms covers each value that Save writes, so nothing may get lost or
    // change on the way through Parse.
    EXPECT_EQ(MaterialJson::Save(*copy), MaterialJson::Save(*m));

    struct Case {
        const char* json;
        const char* error;
    };
    // Each entry makes a single mistake. A missing key is reported at the place where it belongs,
    // so the file without a shader names /shader as well.
    const Case cases[] = {
        {R"({"shader": "Shiny"})", "materials/bad.json: /shader: no shader named \"Shiny\""},
        {R"({"color": "#FFFFFF"})", "materials/bad.json: /shader: expected a shader name"},
        {R"({"shader": "Standard", "ints": {"_ZWrite": 0.5}})",
         "materials/bad.json: /ints/_ZWrite: expected an integer"},
        {R"({"shader": "Standard", "colour": "#FFFFFF"})",
         "materials/bad.json: /colour: unknown material key"},
        {R"({"shader": "Standard", "renderQueue": 9000})",
         "materials/bad.json: /renderQueue: expected a render queue"},
        {R"({"shader": "Standard", "color": "yellow"})", "materials/bad.json: /color: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LoadContext bad("materials/bad.json");
        EXPECT_FALSE(MaterialJson::Parse(Json::parse(c.json), bad));
        ASSERT_FALSE(bad.Errors().empty());
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this is a test for a prefix. It lets the colour case give the place alone and leave the
        // rest of the message open.
        EXPECT_EQ(bad.Errors().front().rfind(c.error, 0), 0u) << bad.Errors().front();
    }
}

}  // namespace
