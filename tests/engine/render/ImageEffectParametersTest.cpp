// The image effects' parameters on the null backend: each field reaches its shader parameter under its exact
// name every frame, the clock wraps past 100, a material given in content is copied (the shared one keeps its
// values) and its values are where the effect starts, the material goes when the effect is disabled, and an
// effect whose parameters leave the picture as it is gets no pass until they change it.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/FieldCodecs.h"
#include "engine/render/CircleWipeEffect.h"
#include "engine/render/ColorEnhanceEffect.h"
#include "engine/render/ColorFilterEffects.h"
#include "engine/render/DoubleVisionEffect.h"
#include "engine/render/FishEyeLensEffect.h"
#include "engine/render/MaterialJson.h"
#include "engine/render/NullBackend.h"
#include "engine/render/SceneRenderer.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// Runs image effects frame by frame without a GPU: a test sets fields on effects attached to a
// camera, Step runs frames through the null backend, and the effect's own material then shows what
// was passed on. That material is null before the effect is first drawn and again once it is
// disabled, so its presence also tells whether there was a pass. An effect left enabled on the
// camera takes part in every later Step.
class ImageEffectParameters : public tipsy::test::SceneTest {
protected:
    GameObject* Camera() {
        GameObject* go = scene.CreateGameObject("Camera");
        // The type needs its namespace here, because inside this class the plain name means the
        // method.
        go->AddComponent<engine::Camera>();
        return go;
    }
    NullBackend backend;
    // Must stay below backend, which it is constructed with.
    SceneRenderer renderer{scene, backend};
};

TEST_F(ImageEffectParameters, TheDoubleVisionFieldsReachTheirShaderParametersByExactName) {
    auto* e = Camera()->AddComponent<DoubleVisionEffect>();
    const std::pair<const char*, float DoubleVisionEffect::*> fields[] = {
        {"_Value", &DoubleVisionEffect::Value},
        {"_Speed", &DoubleVisionEffect::Speed},
        {"_Distortion", &DoubleVisionEffect::Distortion},
        {"_DistortionWave", &DoubleVisionEffect::DistortionWave},
        {"_Wavy", &DoubleVisionEffect::Wavy},
        {"_Fade", &DoubleVisionEffect::Fade},
        {"_Colored", &DoubleVisionEffect::Colored},
        {"_ColoredChange", &DoubleVisionEffect::ColoredChange},
        {"_ChangeRed", &DoubleVisionEffect::ChangeRed},
        {"_ChangeGreen", &DoubleVisionEffect::ChangeGreen},
        {"_ChangeBlue", &DoubleVisionEffect::ChangeBlue},
    };
    float v = 0.5f;
    // Gives the 11 fields 0.75, 1.0 and so on up to 3.25. All values differ, so two crossed
    // parameters would show, and multiples of 0.25 are exact in a float.
    for (auto [name, member] : fields) e->*member = (v += 0.25f);
    // One frame adds 1/60, about 0.017, which makes roughly 100.007. The clock then restarts at 0
    // and does not keep the remainder.
    e->TimeX = 99.99f;
    Step();
    Material* m = e->effectMaterial();
    ASSERT_NE(m, nullptr);
    // Restarts the same sequence, so the fields have to be visited in the same order as when they
    // were set.
    v = 0.5f;
    for (auto [name, member] : fields) {
        // The shader's declared parameters are searched too, so a value stored under a misspelt
        // name cannot pass merely because it reads back.
        EXPECT_TRUE(m->shader()->definition().Defaults.end() !=
                    std::find_if(m->shader()->definition().Defaults.begin(),
                                 m->shader()->definition().Defaults.end(),
                                 [&](const ShaderPropertyDefault& d) { return d.Name == name; }))
            << name << " is a parameter of the shader";
        EXPECT_FLOAT_EQ(m->GetFloat(name), v += 0.25f) << name;
    }
    EXPECT_FLOAT_EQ(e->TimeX, 0) << "the clock wraps past 100";
    EXPECT_FLOAT_EQ(m->GetFloat("_TimeX"), 0);
    EXPECT_EQ(m->GetVector("_ScreenResolution"), Vector4(540, 960, 0, 0));
    Step();
    EXPECT_FLOAT_EQ(m->GetFloat("_TimeX"), 1.0f / 60) << "it advances by the frame's time";

    // Disabling alone releases the material: no Step runs before the check.
    e->setEnabled(false);
    EXPECT_EQ(e->effectMaterial(), nullptr);
}

TEST_F(ImageEffectParameters, AMaterialFromContentIsCopiedAndGivesTheStartingValues) {
    LoadContext ctx("camera.json");
    // Sets the noise scale and the colour but no _Cutoff, which therefore stays at 0 in the shared
    // material and can reveal a write to it later.
    MaterialPtr shared = MaterialJson::Parse(
        Json::parse(
            R"({"shader": "Hidden/CircleWipe", "floats": {"_NoiseScale": 3}, "colors": {"_Color": "#FF0000"}})"),
        ctx);
    ASSERT_TRUE(shared) << (ctx.Errors().empty() ? "" : ctx.Errors()[0]);
    GameObject* cam = Camera();
    // The plain effect shows what content alone gives, while the CircleWipeEffect beside it writes
    // its own fields over its copy of the same material.
    auto* plain = cam->AddComponent<ShaderImageEffect>();
    plain->EffectMaterial = shared;
    auto* wipe = cam->AddComponent<CircleWipeEffect>();
    wipe->EffectMaterial = shared;
    // Has to be above 0: at 0 the wipe is at rest, would get no pass, and would have no material
    // to inspect.
    wipe->Cutoff = 0.4f;
    Step();
    ASSERT_NE(plain->effectMaterial(), nullptr);
    EXPECT_NE(plain->effectMaterial(), shared.get());
    EXPECT_FLOAT_EQ(plain->effectMaterial()->GetFloat("_NoiseScale"), 3) << "content values stand";
    EXPECT_EQ(plain->effectMaterial()->GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(wipe->effectMaterial()->GetFloat("_Cutoff"), 0.4f);
    // The test never sets the noise scale on the wipe, so 7 is the field's default, and even that
    // replaces the 3 from content.
    EXPECT_FLOAT_EQ(wipe->effectMaterial()->GetFloat("_NoiseScale"), 7) << "the effect's own field wins";
    EXPECT_FLOAT_EQ(shared->GetFloat("_Cutoff"), 0) << "the shared material is left alone";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// Hides the concrete effect type behind two functions, so that one loop can run effects whose
// strength fields have different names and owners.
struct RestCase {
    const char* Name;
    std::function<ShaderImageEffect*(GameObject*)> Add;
    std::function<void(ShaderImageEffect*, float)> Set;  // the strength that leaves the picture alone is 0
};

// The effect E with the strength field, which may be declared on a base of E.
template <class E, class Base>
RestCase Rest(const char* name, float Base::*field) {
    // The cast in Set is valid only for the effect that Add of the same case returned, so the two
    // must be used as a pair. E has to be spelled out, while Base is deduced from the member
    // pointer, whose type names the class that declares the field.
    return {name, [](GameObject* go) -> ShaderImageEffect* { return go->AddComponent<E>(); },
            [field](ShaderImageEffect* e, float v) { static_cast<E*>(e)->*field = v; }};
}

TEST_F(ImageEffectParameters, AnEffectAtRestGetsNoPassUntilItChangesThePicture) {
    const RestCase cases[] = {
        Rest<DoubleVisionEffect>("double vision", &DoubleVisionEffect::Fade),
        Rest<InvertColorsEffect>("invert", &InvertColorsEffect::Fade),
        Rest<DesaturateEffect>("grayscale", &DesaturateEffect::Fade),
        Rest<FishEyeLensEffect>("fish-eye", &FishEyeLensEffect::Distortion),
        Rest<CircleWipeEffect>("wipe", &CircleWipeEffect::Cutoff),
        Rest<ColorEnhanceEffect>("colour enhancement", &ColorEnhanceEffect::Intensity),
        {"wipe with a clear cover",
         [](GameObject* go) -> ShaderImageEffect* {
             // With the cutoff at 0.5 the wipe itself is under way, so the cover's alpha of 0 is
             // the only reason to skip the pass.
             auto* e = go->AddComponent<CircleWipeEffect>();
             e->Cutoff = 0.5f;
             return e;
         },
         [](ShaderImageEffect* e, float v) { static_cast<CircleWipeEffect*>(e)->CoverColor.a = v; }},
    };
    GameObject* cam = Camera();
    for (const RestCase& c : cases) {
        ShaderImageEffect* e = c.Add(cam);
        c.Set(e, 0);
        // Read before the frames run, to show that the clock stands still while the effect is at
        // rest.
        const float clock = e->TimeX;
        Step(3);
        EXPECT_EQ(e->effectMaterial(), nullptr) << c.Name << ": never drawn at rest";
        EXPECT_FLOAT_EQ(e->TimeX, clock) << c.Name;
        // A strength of 0.01 hardly shows, yet it already counts as a change and must bring the
        // pass back.
        c.Set(e, 0.01f);
        Step();
        EXPECT_NE(e->effectMaterial(), nullptr) << c.Name << ": drawn once it changes the picture";
        // The cases share one camera, so each effect is switched off and destroyed before the next
        // one is added.
        e->setEnabled(false);
        scene.Destroy(e);
    }
}

}  // namespace
