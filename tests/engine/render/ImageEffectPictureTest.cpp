// The image effects' pixels under SDL's offscreen driver: a first effect paints a known picture (a flat
// colour, fine detail, or a slanted hard edge), the effect under test draws over it, and the screen is read
// back. Strength 0 leaves the picture bit for bit, invert and grayscale give the expected colours, the wipe
// covers around its focus as the cutoff rises, anti-aliasing softens an edge unless the post-processing
// layer is off, neighbouring colour maps share one pass with the colours of their own passes, and an effect
// without its shader lets the picture through with one error line. The same
// effects compile and draw through an OpenGL ES 3.0 context.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/app/WindowedDriver.h"
#include "engine/render/CircleWipeEffect.h"
#include "engine/render/ColorEnhanceEffect.h"
#include "engine/render/ColorFilterEffects.h"
#include "engine/render/DoubleVisionEffect.h"
#include "engine/render/FishEyeLensEffect.h"
#include "engine/render/FxaaEffect.h"
#include "tests/support/OffscreenWindowTest.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// The numbers travel to the shader as _Mode, which compares them with 0.5 and 1.5, so each value
// here has to stay on its own side of those limits; anything above 1.5 paints the slanted edge.
enum class Pattern { Flat = 0, Detail = 1, SlantedEdge = 2 };

// Paints the picture the effects start from, whatever the camera drew.
const Shader* PatternShader() {
    // The function-local static runs the lambda on the first call and keeps the pointer, so the
    // shader is registered once however many tests ask for it.
    static const Shader* shader = [] {
        ShaderDefinition d;
        d.Name = "Test/Pattern";
        d.Kind = ShaderKind::ImageEffect;
        // The detail picture carries the position in red and green and a check of 3 by 3 pixel
        // cells in blue, so that moved pixels show as changed ones. The slanted edge is pure black
        // or white: the step lies at y 300 in column 0 and at 539 * 0.37 + 300 = 499.43 in column
        // 539, with no grey between.
        d.Fragment = R"(
uniform float _Mode;
uniform vec4 _Color;
void main() {
    vec2 px = floor(v_Uv * _MainTex_TexelSize.zw);
    if (_Mode < 0.5) {
        fragColor = _Color;
    } else if (_Mode < 1.5) {
        float check = mod(floor(px.x / 3.0) + floor(px.y / 3.0), 2.0);
        fragColor = vec4(v_Uv.x, v_Uv.y, check, 1.0);
    } else {
        fragColor = vec4(vec3(px.y > px.x * 0.37 + 300.0 ? 1.0 : 0.0), 1.0);
    }
}
)";
        // A material whose values nobody set paints flat white.
        d.Defaults = {FloatDefault("_Mode", 0), ColorDefault("_Color", Color::white())};
        return Shader::Register(d);
    }();
    return shader;
}

// Counts the pixels whose red, green and blue differences add up to more than the threshold: with
// 6, a pixel off by 2 in each channel (sum 6) still counts as equal. Alpha is ignored. The loop
// runs over the pixels of a, so b must be a picture of the same size.
int Differences(const Screenshot& a, const Screenshot& b, int threshold = 0) {
    int n = 0;
    for (size_t i = 0; i < a.Pixels().size(); ++i) {
        const Color32 x = a.Pixels()[i], y = b.Pixels()[i];
        if (std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b) > threshold) ++n;
    }
    return n;
}

// One step of tolerance per channel allows for rounding: half of 255 is 127.5, which may be read
// back as 127 or 128.
void ExpectColour(Color32 c, int r, int g, int b, const std::string& where) {
    EXPECT_NEAR(c.r, r, 1) << where;
    EXPECT_NEAR(c.g, g, 1) << where;
    EXPECT_NEAR(c.b, b, 1) << where;
}

// Gives each test a camera whose first image effect paints the pattern. The effects a test adds
// afterwards come later in the chain and so receive that picture.
class ImageEffectPicture : public tipsy::test::OffscreenWindowTest {
protected:
    void SetUp() override {
        OffscreenWindowTest::SetUp();
        // A fatal assertion in the base set-up returns from that function alone; without this
        // check the code below would go on after the failure.
        if (HasFatalFailure()) return;
        camera = scene.CreateGameObject("Camera");
        camera->AddComponent<Camera>();
        auto* source = camera->AddComponent<ShaderImageEffect>();
        source->EffectMaterial = std::make_shared<Material>(PatternShader());
        // A plain pointer into the material the effect owns: it stays valid as long as nobody
        // gives that effect another EffectMaterial.
        pattern = source->EffectMaterial.get();
    }

    // The pattern effect draws with a copy of its material made on the first frame: paint both.
    void Paint(Pattern p, Color c = Color::white()) {
        // Some tests paint again after adding more effects, so the lookup relies on finding the
        // painting effect first, which is why SetUp adds it before anything else.
        for (Material* m : {pattern, camera->GetComponent<ShaderImageEffect>()->effectMaterial()}) {
            if (!m) continue;
            m->SetFloat("_Mode", float(static_cast<int>(p)));
            m->SetColor("_Color", c);
        }
    }
    // Switching the effect off first keeps it out of the next picture without relying on the
    // moment at which Destroy takes effect.
    void Remove(ImageEffect* effect) {
        effect->setEnabled(false);
        scene.Destroy(effect);
    }
    GameObject* camera = nullptr;
    Material* pattern = nullptr;
};

// One effect and the way to add it with its main setting at a given strength. AddAt returns
// nothing; the test picks up the new effect as the last one on the camera.
struct StrengthCase {
    const char* Name;
    std::function<void(GameObject*, float)> AddAt;  // the effect at strength 0 or 1
};

TEST_F(ImageEffectPicture, AtStrengthZeroEachEffectLeavesThePictureBitForBitAndAtFullStrengthChangesIt) {
    const StrengthCase cases[] = {
        {"double vision, _Fade",
         [](GameObject* go, float s) {
             // The other settings are turned up so that at strength 0 Fade alone has to hide them,
             // and at 1 there is plenty to see.
             auto* e = go->AddComponent<DoubleVisionEffect>();
             e->Distortion = 1;
             e->DistortionWave = 1;
             e->Colored = 0.2f;
             e->ColoredChange = 1;
             e->ChangeRed = 1;
             e->Fade = s;
         }},
        {"invert, _Fade", [](GameObject* go, float s) { go->AddComponent<InvertColorsEffect>()->Fade = s; }},
        {"grayscale, _Fade", [](GameObject* go, float s) { go->AddComponent<DesaturateEffect>()->Fade = s; }},
        {"fish-eye, _Distortion",
         [](GameObject* go, float s) { go->AddComponent<FishEyeLensEffect>()->Distortion = s; }},
        {"wipe, _Cutoff", [](GameObject* go, float s) { go->AddComponent<CircleWipeEffect>()->Cutoff = s; }},
        {"colour enhancement, _Intensity",
         [](GameObject* go, float s) { go->AddComponent<ColorEnhanceEffect>()->Intensity = s; }},
    };
    // On a flat colour an effect that only moves pixels would change nothing, and the check at
    // full strength could not tell it from one that does not work.
    Paint(Pattern::Detail);
    Screenshot reference = Render();
    ASSERT_FALSE(reference.empty());
    const int total = static_cast<int>(reference.Pixels().size());
    for (const StrengthCase& c : cases) {
        GameObject* holder = camera;
        c.AddAt(holder, 0);
        // The effect has just been added, so it is the last in the list. Taking the last one also
        // keeps the painting effect from being removed.
        ImageEffect* effect = holder->GetComponents<ImageEffect>().back();
        EXPECT_EQ(Differences(reference, Render()), 0) << c.Name << " at 0";
        Remove(effect);
        c.AddAt(holder, 1);
        effect = holder->GetComponents<ImageEffect>().back();
        // A pixel counts here when its channel differences add up to more than 6, and more than a
        // twentieth of the picture has to change: over 25920 pixels at 540 by 960. Rounding alone
        // cannot pass for an effect.
        EXPECT_GT(Differences(reference, Render(), 6), total / 20) << c.Name << " at 1";
        // Each strength starts from the painting effect alone; a leftover effect would spoil the
        // comparison with the reference in the next round.
        Remove(effect);
    }
    // An effect that lets the picture through for want of a shader would also pass the check at 0,
    // so the log has to be free of errors too.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// A flat input colour and what one filter should make of it. Full invert takes 51 to 255 - 51 =
// 204; at Fade 0.5 each channel meets its inverse at 127.5, whatever the input. The grey values
// fit the weights 0.299, 0.587 and 0.114: red gives 0.299 * 255 = 76.2, green 149.7 and blue 29.1.
struct ColourCase {
    const char* Name;
    bool Invert;
    float Fade;
    Color32 In;
    Color32 Out;
};

TEST_F(ImageEffectPicture, InvertAndGrayscaleGiveTheExpectedColours) {
    const ColourCase cases[] = {
        {"invert", true, 1, {51, 102, 204, 255}, {204, 153, 51, 255}},
        {"half invert", true, 0.5f, {0, 255, 51, 255}, {128, 128, 128, 255}},
        {"grayscale of red", false, 1, {255, 0, 0, 255}, {76, 76, 76, 255}},
        {"grayscale of green", false, 1, {0, 255, 0, 255}, {150, 150, 150, 255}},
        {"grayscale of blue", false, 1, {0, 0, 255, 255}, {29, 29, 29, 255}},
        {"grayscale of white", false, 1, {255, 255, 255, 255}, {255, 255, 255, 255}},
    };
    // Both filters stay on the camera through the whole table, and each case switches on the one
    // it needs, so the other must be off or it would change the colour as well.
    ColorFilterEffect* invert = camera->AddComponent<InvertColorsEffect>();
    ColorFilterEffect* gray = camera->AddComponent<DesaturateEffect>();
    for (const ColourCase& c : cases) {
        Paint(Pattern::Flat, Color(c.In));
        invert->setEnabled(c.Invert);
        gray->setEnabled(!c.Invert);
        (c.Invert ? invert : gray)->Fade = c.Fade;
        Screenshot shot = Render();
        // Two opposite corners and the centre: a filter that reached just part of the screen would
        // miss one of them.
        for (auto [x, y] : {std::pair{0, 0}, {270, 480}, {539, 959}})
            ExpectColour(shot.GetPixel(x, y), c.Out.r, c.Out.g, c.Out.b,
                         std::string(c.Name) + " at " + std::to_string(x) + "," + std::to_string(y));
    }
}

TEST_F(ImageEffectPicture, TheWipeCoversFromTheRimTowardsItsFocusAsTheCutoffRises) {
    Paint(Pattern::Flat, Color::white());
    auto* wipe = camera->AddComponent<CircleWipeEffect>();
    wipe->FocusPoint = {0.25f, 0.75f};
    wipe->CoverColor = Color::black();
    // The focus in pixels: 0.25 * 540 = 135 and 0.75 * 960 = 720.
    const Vector2 focus(135, 720);
    // The farthest corner from the focus is the bottom-right one.
    const float far = std::hypot(540.0f - focus.x, focus.y);
    // The picture is white and the cover black, so the red channel alone tells them apart, with
    // 128 as the dividing line.
    auto covered = [](const Screenshot& s) {
        int n = 0;
        for (Color32 c : s.Pixels()) n += c.r < 128;
        return n;
    };
    // Samples 16 directions, 22.5 degrees apart, on a circle around the focus. Points off the
    // screen are skipped: at radius 443 direction 0 lands at x 135 + 443 = 578, beyond the last
    // column 539, while at radius 383 it lands at 518 and is checked.
    auto ring = [&](const Screenshot& s, float radius, bool expectCovered) {
        for (int i = 0; i < 16; ++i) {
            float a = i * 6.2831853f / 16;
            int x = static_cast<int>(focus.x + std::cos(a) * radius);
            int y = static_cast<int>(focus.y + std::sin(a) * radius);
            if (x < 0 || y < 0 || x >= s.width() || y >= s.height()) continue;
            EXPECT_EQ(s.GetPixel(x, y).r < 128, expectCovered)
                << "radius " << radius << ", direction " << i << " at " << x << "," << y;
        }
    };

    wipe->Cutoff = 0;
    Screenshot open = Render();
    EXPECT_EQ(covered(open), 0) << "cutoff 0 shows all of the picture";

    wipe->Cutoff = 0.5f;
    Screenshot half = Render();
    EXPECT_EQ(half.GetPixel(135, 720).r, 255) << "the focus stays open";
    EXPECT_EQ(half.GetPixel(539, 0).r, 0) << "the farthest corner is covered";
    // Half way, the opening's radius is half the distance to the farthest corner, give or take its ragged
    // edge (8 % of that distance at the default edge noise of 0.3 is under 20 pixels).
    ring(half, far * 0.5f - 30, false);
    // The distance to the farthest corner is hypot(405, 720), about 826, so half of it is 413. The
    // ragged edge reaches 0.08 * 0.3 * 826 = 19.8 pixels at most, and the margin of 30 puts the
    // two rings at 383 and 443, clear of it on both sides.
    ring(half, far * 0.5f + 30, true);

    wipe->Cutoff = 0.25f;
    int quarter = covered(Render());
    wipe->Cutoff = 0.75f;
    int threeQuarters = covered(Render());
    // A strict rise from a quarter over a half to three quarters shows that the cutoff works in
    // between too, not just at its ends.
    EXPECT_LT(quarter, covered(half));
    EXPECT_LT(covered(half), threeQuarters);

    wipe->Cutoff = 1;
    // The count has to equal the number of pixels, so at cutoff 1 the focus itself must be covered
    // as well.
    EXPECT_EQ(covered(Render()), static_cast<int>(open.Pixels().size())) << "cutoff 1 covers it all";
}

// Counts pixels with red from 21 to 234, so near-black and near-white ones do not count as
// softened. Reading one channel is enough because the pattern is black and white.
int GreyPixels(const Screenshot& s) {
    int n = 0;
    for (Color32 c : s.Pixels()) n += c.r > 20 && c.r < 235;
    return n;
}

TEST_F(ImageEffectPicture, AntiAliasingSoftensASlantedEdgeUnlessThePostProcessingLayerIsOff) {
    Paint(Pattern::SlantedEdge);
    Screenshot hard = Render();
    // With grey pixels already in the plain picture, the count after smoothing would prove
    // nothing, so the test stops here in that case.
    ASSERT_EQ(GreyPixels(hard), 0) << "the pattern's edge is a hard step";
    auto* layer = camera->AddComponent<PostProcessLayer>();
    auto* fxaa = camera->AddComponent<FxaaEffect>();
    Screenshot smooth = Render();
    // One row of the edge crosses the picture: a few hundred pixels along it turn grey, nothing else moves.
    EXPECT_GT(GreyPixels(smooth), 200);
    // The edge crosses 540 columns, so 3000 changed pixels come to about 5.6 per column: room for
    // softening along the edge, but not for a blur over the whole picture.
    EXPECT_LT(Differences(hard, smooth), 3000);

    layer->setEnabled(false);
    EXPECT_EQ(Differences(hard, Render()), 0) << "the layer switched off lets the picture through";
    // The layer has to be on again before the effect's own switch is tried, or the switched-off
    // layer would give the same unchanged picture by itself.
    layer->setEnabled(true);
    fxaa->setEnabled(false);
    EXPECT_EQ(Differences(hard, Render()), 0) << "the effect's own switch";
}

TEST_F(ImageEffectPicture, ColourEnhancementMakesADullColourLivelier) {
    const Color32 dull(150, 120, 100, 255);
    Paint(Pattern::Flat, Color(dull));
    camera->AddComponent<ColorEnhanceEffect>();
    Color32 c = Render().GetPixel(270, 480);
    // The gap between the strongest and the weakest channel stands for liveliness: the dull colour
    // has 150 - 100 = 50, so the enhanced one needs more than 60.
    auto spread = [](Color32 v) { return std::max({v.r, v.g, v.b}) - std::min({v.r, v.g, v.b}); };
    EXPECT_GT(spread(c), spread(dull) + 10) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_GT(c.r, c.b) << "the hue stays warm";
}

TEST_F(ImageEffectPicture, NeighbouringColourMapsShareOnePassAndGiveTheColoursOfTheirOwnPasses) {
    Paint(Pattern::Flat, Color(Color32(200, 90, 40, 255)));
    // Draw calls stand for passes. The sums below compare one frame with another, so they rest on
    // the count covering the last frame and not a running total.
    auto passes = [] { return driver->backend()->stats().DrawCalls; };
    Render();
    const int alone = passes();  // the camera and the painting pass
    auto* invert = camera->AddComponent<InvertColorsEffect>();
    invert->Fade = 0.8f;
    // Plain copies in between keep each colour map in a pass of its own.
    ShaderImageEffect* copies[2];
    auto copy = [&] {
        auto* c = camera->AddComponent<ShaderImageEffect>();
        c->ShaderName = "Hidden/Blit";
        return c;
    };
    copies[0] = copy();
    auto* gray = camera->AddComponent<DesaturateEffect>();
    gray->Fade = 0.5f;
    copies[1] = copy();
    camera->AddComponent<ColorEnhanceEffect>();
    const Color32 separate = Render().GetPixel(270, 480);
    // Five passes on top: invert, copy, grey, copy, enhancement.
    EXPECT_EQ(passes(), alone + 5);
    // With the copies switched off the three colour maps become neighbours, although the copies
    // are still on the camera.
    for (ShaderImageEffect* c : copies) c->setEnabled(false);
    const Color32 together = Render().GetPixel(270, 480);
    EXPECT_EQ(passes(), alone + 1) << "invert, grey and enhancement in one pass";
    ExpectColour(together, separate.r, separate.g, separate.b, "one pass against three");
    // Without this the comparison above would also hold if neither way had changed the colour.
    EXPECT_NE(separate.r, 200) << "the maps changed the colour";

    // Out of their order (enhancement first) the maps keep their own passes.
    Remove(invert);
    Render();
    // A newly added effect goes to the end of the chain, so the invert now follows the
    // enhancement.
    auto* late = camera->AddComponent<InvertColorsEffect>();
    late->Fade = 0.8f;
    Render();
    EXPECT_EQ(passes(), alone + 2) << "grey and enhancement together, the invert after them alone";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

struct TailCase {
    const char* Name;
    std::function<void(GameObject* camera)> AddBefore;  // the effects before the colour maps
    int Passes;                                         // beyond the painting pass
};

// The colour maps right after an effect whose shader has a graded form are drawn in that effect's pass,
// with the colours of their own pass; after one without it they keep their pass.
TEST_F(ImageEffectPicture, ColourMapsAfterAnotherEffectAreDrawnInItsPassWithTheSameColours) {
    const Color32 flat(200, 90, 40, 255);
    Paint(Pattern::Flat, Color(flat));
    auto passes = [] { return driver->backend()->stats().DrawCalls; };
    Render();
    const int alone = passes();
    // The picture is flat, so pixels shifted by the lens keep their colour, and the cases with and
    // without a lens can be compared at the centre.
    auto lens = [](GameObject* c) { c->AddComponent<FishEyeLensEffect>()->Distortion = 0.001f; };
    auto copy = [](GameObject* c) { c->AddComponent<ShaderImageEffect>()->ShaderName = "Hidden/Blit"; };
    // The counts follow from who takes the maps in: a lens draws them in its own pass (1), a copy
    // leaves them one of their own (1 + 1 = 2), a lens then a copy gives 1 + 1 + 1 = 3, and a copy
    // then a lens gives 1 + 1 = 2, since what counts is the effect right before the maps.
    const TailCase cases[] = {
        {"a lens, the maps in its pass", lens, 1},
        {"a plain copy, which has no graded form", copy, 2},
        {"a lens and a plain copy", [&](GameObject* c) { lens(c), copy(c); }, 3},
        {"a copy and a lens, the maps in the lens's pass", [&](GameObject* c) { copy(c), lens(c); }, 2},
    };
    Color32 reference{};
    for (const TailCase& c : cases) {
        GameObject* cam = scene.CreateGameObject("Camera");
        cam->AddComponent<Camera>();
        auto* source = cam->AddComponent<ShaderImageEffect>();
        // Paint reaches the fixture's camera alone, so the new one gets a copy of the material as
        // it was last painted, flat colour included.
        source->EffectMaterial = std::make_shared<Material>(*pattern);
        c.AddBefore(cam);
        cam->AddComponent<DesaturateEffect>()->Fade = 0.5f;
        cam->AddComponent<ColorEnhanceEffect>();
        // Two active cameras would both add draw calls, and the count could not be compared with
        // the one taken from a single camera.
        camera->SetActive(false);
        const Color32 got = Render().GetPixel(270, 480);
        EXPECT_EQ(passes(), alone + c.Passes) << c.Name;
        // The first case sets the colour that the later ones have to match. Its own comparison is
        // with itself, and the check after the loop shows that this colour really differs from the
        // painted one.
        if (&c == &cases[0]) reference = got;
        ExpectColour(got, reference.r, reference.g, reference.b, c.Name);
        scene.Destroy(cam);
        camera->SetActive(true);
        Render();
    }
    EXPECT_NE(reference.r, flat.r) << "the maps changed the colour";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(ImageEffectPicture, AnEffectWithoutItsShaderLetsThePictureThroughWithOneErrorLine) {
    Paint(Pattern::Detail);
    Screenshot reference = Render();
    auto* broken = camera->AddComponent<DoubleVisionEffect>();
    broken->ShaderName = "Hidden/NoSuchShader";
    auto* invert = camera->AddComponent<InvertColorsEffect>();
    // The second way to lack a shader: the material exists, but its shader is of another kind.
    // Both broken effects sit in one chain, so the picture has to get through the two of them.
    invert->EffectMaterial = std::make_shared<Material>("Standard");
    Screenshot through = Render();
    // Two more frames give the effects the chance to repeat their messages; the counts of 1 below
    // show that they do not report per frame.
    Render();
    Render();
    EXPECT_EQ(Differences(reference, through), 0);
    EXPECT_EQ(
        log.Count("DoubleVisionEffect on \"Camera\": no image-effect shader named \"Hidden/NoSuchShader\"; "
                  "the picture passes through unchanged"),
        1);
    EXPECT_EQ(log.Count("InvertColorsEffect on \"Camera\": \"Standard\" is not an image-effect shader"), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

// Starts from the plain scene fixture because the test opens a window of its own, with the OpenGL
// ES option set.
class EsImageEffects : public tipsy::test::SceneTest {};

TEST_F(EsImageEffects, EveryEffectCompilesAndDrawsThroughAnEsContext) {
    // The last argument 0 keeps a driver already chosen in the environment. The variable has to be
    // set before Open.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowedOptions o;
    o.VirtualClock = true;
    o.Window.Vsync = false;
    o.Window.Gles = true;
    WindowedDriver driver(o);
    ASSERT_TRUE(driver.Open()) << "no OpenGL ES 3.0 context under SDL's offscreen driver";
    driver.Attach(scene);
    GameObject* camera = scene.CreateGameObject("Camera");
    camera->AddComponent<Camera>();
    auto* source = camera->AddComponent<ShaderImageEffect>();
    source->EffectMaterial = std::make_shared<Material>(PatternShader());
    source->EffectMaterial->SetFloat("_Mode", 1);
    camera->AddComponent<DoubleVisionEffect>();
    camera->AddComponent<InvertColorsEffect>()->Fade = 0.3f;
    camera->AddComponent<DesaturateEffect>()->Fade = 0.3f;
    camera->AddComponent<FishEyeLensEffect>()->Distortion = 0.5f;
    camera->AddComponent<CircleWipeEffect>()->Cutoff = 0.3f;
    camera->AddComponent<ColorEnhanceEffect>();
    camera->AddComponent<FxaaEffect>();
    Screenshot shot;
    // Three frames are drawn, and the last of them is read back into shot.
    for (int i = 0; i < 3; ++i) driver.Frame(i == 2 ? &shot : nullptr);
    // The condition keeps front() from being called on an empty list when there is no error to
    // show.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0)
        << (log.CountLevel(LogLevel::Error) ? log.Texts(LogLevel::Error).front() : "");
    int coloured = 0;
    // The sum is formed first, then compared, and the result adds 0 or 1. With the wipe at 0.3
    // covering part of the screen, the test asks for more than half of the pixels and not the
    // whole picture.
    for (Color32 c : shot.Pixels()) coloured += c.r + c.g + c.b > 60;
    EXPECT_GT(coloured, static_cast<int>(shot.Pixels().size()) / 2) << "the picture came through the chain";
}

}  // namespace
