// Object fades: the blinker's loops and the restored standard materials, the fade shader library, and the
// small scene components that pick variants at random.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/fade/FadeShaderReplacementLibrary.h"
#include "game/fade/ObjectFadeBlinker.h"
#include "game/fade/RandomRendererChooser.h"
#include "tests/game/support/LevelTestKit.h"

using namespace engine;
using Classes::Impl::Fade::FadeShaderReplacementLibrary;
using Classes::Impl::Fade::ObjectFadeBlinker;
using Classes::Impl::Fade::RandomRendererChooser;
using tipsy::test::MakeTemplate;
using tipsy::test::SceneTest;

namespace {

// The helper hangs one renderer with its own child object under a parent. Tests keep their own
// shared pointers to the materials they pass in, which lets them tell the original from the
// instance a renderer later holds.
class ObjectFadeTest : public SceneTest {
protected:
    MeshRenderer* AddRenderer(GameObject* parent, const char* name, std::vector<MaterialPtr> materials) {
        GameObject* go = scene.CreateGameObject(name, parent->transform());
        go->AddComponent<MeshFilter>();
        auto* r = go->AddComponent<MeshRenderer>();
        r->Materials = std::move(materials);
        return r;
    }
};

TEST_F(ObjectFadeTest, BlinkingLoopsTheStandardMaterialsAndPutsThemBack) {
    GameObject* table = scene.CreateGameObject("Table");
    auto wood = std::make_shared<Material>("Standard");
    // Wood's colour, keyword and queue, and cloth's _ZWrite, are chosen away from the usual
    // values, so a blinker that reset materials to defaults instead of restoring them would fail
    // at the end.
    wood->setColor(Color(0.9f, 0.7f, 0.4f, 0.9f));
    wood->EnableKeyword("_ALPHATEST_ON");
    wood->setRenderQueue(2450);
    auto cloth = std::make_shared<Material>("Standard");
    cloth->SetInt("_ZWrite", 0);
    auto sign = std::make_shared<Material>("Unlit");
    sign->setColor(Color(1, 0, 0, 1));
    MeshRenderer* top = AddRenderer(table, "Top", {wood, sign});
    MeshRenderer* cover = AddRenderer(table, "Cover", {cloth});
    MeshRenderer* hidden = AddRenderer(table, "Hidden", {std::make_shared<Material>("Standard")});
    // Switched off before StartOn, because the blinker leaves out the children that are inactive
    // when it starts.
    hidden->gameObject()->SetActive(false);

    ObjectFadeBlinker::ObjectFadeBlinkInfo info;
    info.FadeInTween = {0.2f, Ease::Linear};
    info.MinAlpha = 0.25f;
    info.BlinksAmount = 3;
    Sequence blink = ObjectFadeBlinker::StartOn(table, info);
    EXPECT_NEAR(blink.Duration(), 0.6f, 1e-5f) << "BlinksAmount × FadeInTween.Time";

    // Read after StartOn, since by then the renderers hold their own instances. The pointers are
    // raw and used to the end of the test, so those instances must outlive the blink.
    Material* w = top->Materials[0].get();
    Material* c = cover->Materials[0].get();
    EXPECT_NE(w, wood.get()) << "the renderer's own instance blinks";
    Material* s = top->Materials[1].get();
    EXPECT_EQ(hidden->Materials[0]->renderQueue(), 2000) << "inactive children do not blink";
    // During the blink both standard materials get the same blend setup, whatever they had before,
    // and alpha starts at 1 even though wood's own is 0.9.
    for (Material* m : {w, c}) {
        EXPECT_EQ(m->GetInt("_SrcBlend"), 5);
        EXPECT_EQ(m->GetInt("_DstBlend"), 10);
        EXPECT_EQ(m->renderQueue(), 3000);
        EXPECT_FLOAT_EQ(m->color().a, 1);
    }
    // Restart loops: down to MinAlpha, back to 1 at once, down again.
    StepSeconds(0.1f, 0.01f);
    // Halfway through a 0.2 s tween from 1 to 0.25: 1 - 0.5 × 0.75 = 0.625. The tolerance is about
    // one 0.01 s step, which moves alpha by 0.0375.
    EXPECT_NEAR(w->color().a, 0.625f, 0.04f);
    EXPECT_EQ(s->color().a, 1);
    EXPECT_EQ(s->GetInt("_SrcBlend"), 1);
    StepSeconds(0.15f, 0.01f);
    // At 0.25 s the second loop is 0.05 s old: 1 - 0.25 × 0.75 = 0.8125. A loop that ran back up
    // instead of restarting would be near 0.44 here.
    EXPECT_GT(w->color().a, 0.8f) << "the second blink starts from 1 again";
    EXPECT_TRUE(blink.IsActive());
    // This brings the total to 0.65 s, just past the 0.6 s the whole sequence lasts.
    StepSeconds(0.4f, 0.01f);
    EXPECT_FALSE(blink.IsActive());

    // Each value returns to what its own material had: queue 2450 and alpha 0.9 for wood, queue
    // 2000 and _ZWrite 0 for cloth.
    EXPECT_EQ(w->GetInt("_SrcBlend"), 1);
    EXPECT_EQ(w->GetInt("_DstBlend"), 0);
    EXPECT_TRUE(w->IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_FALSE(w->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_FALSE(w->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    EXPECT_EQ(w->renderQueue(), 2450);
    EXPECT_EQ(w->color(), Color(0.9f, 0.7f, 0.4f, 0.9f));
    EXPECT_EQ(c->GetInt("_ZWrite"), 0);
    EXPECT_EQ(c->renderQueue(), 2000);
    // Other shaders are left alone, during the blink and after.
    EXPECT_EQ(s->shader()->name(), "Unlit");
    EXPECT_EQ(s->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(s->renderQueue(), 2000);
    EXPECT_FALSE(s->IsKeywordEnabled("_ALPHABLEND_ON"));
}

TEST_F(ObjectFadeTest, TheLibraryNamesTheFirstMatchingReplacement) {
    // Unlit is listed twice to show that the earlier entry wins. Water has an entry with a null
    // replacement and Sprite has no entry; callers get nullptr in both cases and cannot tell them
    // apart.
    const Json json = {
        {"name", "Library"},
        {"components",
         Json::array(
             {Json{{"type", "FadeShaderReplacementLibrary"},
                   {"Replacements", Json::array({
                                        {{"SourceShader", "Unlit"}, {"FadeSupportShader", "Unlit/Fade"}},
                                        {{"SourceShader", "Unlit"}, {"FadeSupportShader", "Standard"}},
                                        {{"SourceShader", "Water"}, {"FadeSupportShader", nullptr}},
                                    })}}})}};
    auto tmpl = MakeTemplate(json, "test/library.json");
    auto* library = tmpl->Instantiate(scene)->GetComponent<FadeShaderReplacementLibrary>();
    ASSERT_TRUE(library);
    EXPECT_EQ(library->GetReplacementForShader(Shader::Find("Unlit")), Shader::Find("Unlit/Fade"));
    EXPECT_EQ(library->GetReplacementForShader(Shader::Find("Water")), nullptr);
    EXPECT_EQ(library->GetReplacementForShader(Shader::Find("Sprite")), nullptr);
    EXPECT_EQ(FadeShaderReplacementLibrary::Instance(), library);

    std::vector<std::string> errors;
    Json bad = json;
    // Only the copy is spoilt. The error must carry the JSON path down to the failing field, and
    // the search accepts any text around it.
    bad["components"][0]["Replacements"][0]["SourceShader"] = "Toon";
    EXPECT_FALSE(Template::FromJson(bad, "library.json", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("/components/0/Replacements/0/SourceShader: no shader named \"Toon\""),
              std::string::npos)
        << errors[0];
}

TEST_F(ObjectFadeTest, RandomRendererChooserKeepsExactlyOneOfItsRenderers) {
    std::set<std::string> chosen;
    // Fixed seeds make the outcome repeatable. With an even pick among three, 20 draws would miss
    // some variant only about once in a thousand sets of seeds.
    for (int seed = 0; seed < 20; ++seed) {
        Random::InitState(seed);
        GameObject* prop = scene.CreateGameObject("Prop");
        std::vector<GameObject*> variants;
        for (const char* name : {"Barrel", "Crate", "Bench"}) {
            variants.push_back(
                AddRenderer(prop, name, {std::make_shared<Material>("Standard")})->gameObject());
            // All variants start hidden, so the chooser has to switch its pick on; merely hiding
            // the other two would leave none active.
            variants.back()->SetActive(false);
        }
        prop->AddComponent<RandomRendererChooser>()->ChooseRandomRenderer();
        int active = 0;
        for (GameObject* v : variants) {
            if (!v->activeSelf()) continue;
            ++active;
            chosen.insert(v->name());
        }
        EXPECT_EQ(active, 1);
    }
    EXPECT_EQ(chosen.size(), 3u);
}

TEST_F(ObjectFadeTest, AnimationSelectorPicksFromMinIndexUpToButNotMaxIndex) {
    std::vector<std::string> errors;
    // The state names only its parameter, so the index range is the behaviour's default: the
    // values 1 and 2 seen below mean it starts at 1 and stops before 3.
    auto controller = AnimatorController::FromJson(Json::parse(R"({
        "parameters": [{"name": "Variant", "type": "Int"}],
        "states": [{"name": "Dance", "behaviours": [{"type": "AnimationSelectorState", "ParameterName": "Variant"}]}]
    })"),
                                                   "dance.controller.json", errors);
    ASSERT_TRUE(controller) << (errors.empty() ? "" : errors.front());
    std::set<int> seen;
    // The test sets no seed. If both values are equally likely, 40 draws miss one of them about
    // twice in 2^40 runs.
    for (int i = 0; i < 40; ++i) {
        auto* animator = scene.CreateGameObject("Dancer")->AddComponent<Animator>();
        animator->Controller.Target = controller;
        // The controller is in place before this frame, in which the animator enters Dance and the
        // behaviour writes the parameter.
        Step();
        seen.insert(animator->GetInteger("Variant"));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

}  // namespace
