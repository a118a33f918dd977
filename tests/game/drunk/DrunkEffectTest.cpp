// The drunk picture's parameters as the shader receives them: the defaults, the last-life values while the
// next hit would kill, the level's curve, sober mode stopping the bands, the comfort setting, values out of
// range, the clock's wrap, and what happens when the picture is switched off or has no shader.
#include <gtest/gtest.h>

#include "engine/core/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/render/NullBackend.h"
#include "engine/render/SceneRenderer.h"
#include "framework/effects/ComfortSettings.h"
#include "game/drunk/DrunkEffect.h"
#include "game/drunk/SoberMode.h"
#include "tests/game/characters/PlayerFixture.h"

using namespace engine;
using namespace tipsy::test;
using Classes::Core::Effects::ComfortSettings;
using Classes::Impl::GameState;
using Classes::Impl::Characters::Player;
using Classes::Impl::Characters::PlayerHost;
using Classes::Impl::Drunk::DrunkEffect;
using Classes::Impl::Drunk::SoberMode;

namespace {

// The effect sits on a camera that a real scene renderer draws through a null backend, so its
// parameters can be read back from the material after a frame. The host's hooks return the
// fixture's state and level number, which a test may change between frames.
class DrunkEffectTest : public SceneTest {
protected:
    DrunkEffectTest() {
        host = scene.CreateGameObject("PlayerHost")->AddComponent<PlayerHost>();
        host->CurrentState = [this] { return state; };
        host->CurrentLevelNumber = [this] { return levelNumber; };
        GameObject* cam = scene.CreateGameObject("Camera");
        cam->AddComponent<Camera>();
        drunk = cam->AddComponent<DrunkEffect>();
        renderer = std::make_unique<SceneRenderer>(scene, backend);
        // The bundled remote values reach the effect before its first frame; the test's own come after.
        Step();
        // The normal and the low-health values all differ, so a number read from the material
        // tells which of the two was chosen.
        drunk->DistortionWave = 0.2f;
        drunk->DistortionWaveLowHP = 0.6f;
        drunk->Fade = 0.5f;
        drunk->FadeLowHP = 0.9f;
    }
    // The comfort setting is static and would otherwise carry over to later tests.
    ~DrunkEffectTest() override { ComfortSettings::SetDrunkStrength(100); }

    void AddPlayer(int maxHealth, int currentHealth) {
        NameGameLayers();
        rig = BuildCharacterRig(scene, "Player", {0, 11.5f, 0});
        player = tipsy::test::AddPlayer(rig);
        rig.Activate();
        player->MaxHealth = maxHealth;
        // Health is written after the rig is activated, so the test's numbers are the last ones
        // set. A current health of 0 is allowed and means the last life, not a death.
        player->CurrentHealth = currentHealth;
    }
    // Each call runs a frame first, so it returns what that frame sent and also moves the effect's
    // clock on. Without a material it records a failure and returns -1 instead of dereferencing
    // null.
    float Sent(const char* name) {
        Step();
        Material* m = drunk->effectMaterial();
        EXPECT_NE(m, nullptr) << "the effect drew";
        return m ? m->GetFloat(name) : -1;
    }

    PlayerHost* host = nullptr;
    DrunkEffect* drunk = nullptr;
    NullBackend backend;
    std::unique_ptr<SceneRenderer> renderer;
    CharacterRig rig;
    Player* player = nullptr;
    GameState state = GameState::Gameplay;
    int levelNumber = 0;
};

TEST(DrunkEffectDefaults, ANewEffectHasTheDesignedValues) {
    // Built outside any scene, so these are the values of the type itself, before remote values or
    // a camera can touch them.
    const DrunkEffect e;
    EXPECT_TRUE(e.IsSupported);
    EXPECT_FLOAT_EQ(e.TimeX, 1);
    EXPECT_FLOAT_EQ(e.Value, 6);
    EXPECT_FLOAT_EQ(e.Speed, 1);
    EXPECT_FLOAT_EQ(e.Wavy, 1);
    EXPECT_FLOAT_EQ(e.Distortion, 0);
    EXPECT_FLOAT_EQ(e.DistortionWave, 0);
    EXPECT_FLOAT_EQ(e.DistortionWaveLowHP, 0);
    EXPECT_FLOAT_EQ(e.Fade, 1);
    EXPECT_FLOAT_EQ(e.FadeLowHP, 1);
    EXPECT_FLOAT_EQ(e.ColoredSaturate, 1);
    EXPECT_FLOAT_EQ(e.ColoredChange, 0);
    EXPECT_FLOAT_EQ(e.FadeFactorPerLevel.Evaluate(7), 1) << "every level at full strength";
}

TEST_F(DrunkEffectTest, EveryParameterReachesTheShaderUnderItsOwnName) {
    drunk->Value = 7;
    drunk->Speed = 2;
    drunk->Wavy = 0.4f;
    drunk->Distortion = 0.3f;
    drunk->ColoredSaturate = 1.5f;
    drunk->ColoredChange = 0.7f;
    drunk->ChangeRed = 0.1f;
    drunk->ChangeGreen = -0.2f;
    drunk->ChangeBlue = 0.3f;
    // The wave 0.2 and the fade 0.5 were set in the constructor. There is no player here, so the
    // normal values are the ones sent, and the fade is not scaled by level or comfort.
    const std::pair<const char*, float> expected[] = {
        {"_Value", 7},         {"_Speed", 2},          {"_Wavy", 0.4f},        {"_Distortion", 0.3f},
        {"_DistortionWave", 0.2f}, {"_Fade", 0.5f},    {"_Colored", 1.5f},     {"_ColoredChange", 0.7f},
        {"_ChangeRed", 0.1f},  {"_ChangeGreen", -0.2f}, {"_ChangeBlue", 0.3f}};
    Step();
    const Material* m = drunk->effectMaterial();
    ASSERT_NE(m, nullptr);
    for (auto [name, value] : expected) EXPECT_FLOAT_EQ(m->GetFloat(name), value) << name;
    EXPECT_EQ(m->GetVector("_ScreenResolution"), Vector4(540, 960, 0, 0));
    // Two frames have been drawn by now, one in the fixture's constructor and one here, so the
    // clock stands at 1 + 2/60.
    EXPECT_NEAR(m->GetFloat("_TimeX"), 1 + 2.0f / 60, 1e-5f) << "the clock runs from 1, a frame at a time";
}

// The last life: health to lose and none left, during play. A player without health, a hit still to spare
// or another state keeps the normal values.
TEST_F(DrunkEffectTest, TheLastLifeDuringPlayChoosesTheLowHealthValues) {
    struct Case {
        int Max, Current;
        GameState State;
        bool LowHP;
    };
    // The first row is the last life; each of the others changes one condition of it, so each
    // condition is shown to be needed.
    const Case cases[] = {{3, 0, GameState::Gameplay, true},
                          {3, 1, GameState::Gameplay, false},
                          {0, 0, GameState::Gameplay, false},
                          {3, 0, GameState::Failed, false}};
    // One player serves all rows. His health and the state are overwritten before each frame, and
    // the choice follows at once, with nothing kept from the row before.
    AddPlayer(3, 0);
    for (const Case& c : cases) {
        player->MaxHealth = c.Max;
        player->CurrentHealth = c.Current;
        state = c.State;
        const std::string what = std::to_string(c.Max) + "/" + std::to_string(c.Current);
        EXPECT_EQ(DrunkEffect::IsLowHP(), c.LowHP) << what;
        EXPECT_FLOAT_EQ(Sent("_DistortionWave"), c.LowHP ? 0.6f : 0.2f) << what;
        EXPECT_FLOAT_EQ(Sent("_Fade"), c.LowHP ? 0.9f : 0.5f) << what;
    }
}

TEST_F(DrunkEffectTest, SoberModeStopsTheBandsWhileTheStrengthStillFollowsTheLastLifeAndTheLevel) {
    AddPlayer(3, 0);
    // The curve falls from 1 at level 0 to 0 at level 10, so level 5 gives 0.5 and the low-health
    // fade becomes 0.9 * 0.5 = 0.45.
    drunk->FadeFactorPerLevel = AnimationCurve::Linear(0, 1, 10, 0);
    levelNumber = 5;
    auto* sober = scene.CreateGameObject("Sober")->AddComponent<SoberMode>();
    sober->SetIsActive(true);
    EXPECT_FLOAT_EQ(Sent("_DistortionWave"), 0) << "whatever the last life says";
    EXPECT_FLOAT_EQ(Sent("_Fade"), 0.45f) << "FadeLowHP 0.9 at half the curve";
    sober->SetIsActive(false);
    // Once sober mode is off the bands return in the next frame, at the low-health value, since
    // the player is still on his last life.
    EXPECT_FLOAT_EQ(Sent("_DistortionWave"), 0.6f);
}

TEST_F(DrunkEffectTest, TheComfortSettingScalesTheStrength) {
    // The fade 0.5 is multiplied by the percentage: 50 % gives 0.25 and 1 % gives 0.005. Even that
    // last strength still counts as changing the picture, so the pass is drawn.
    const std::pair<int, float> cases[] = {{100, 0.5f}, {50, 0.25f}, {1, 0.005f}};
    for (auto [percent, fade] : cases) {
        ComfortSettings::SetDrunkStrength(percent);
        EXPECT_FLOAT_EQ(Sent("_Fade"), fade) << percent << " %";
        EXPECT_TRUE(drunk->ChangesPicture()) << percent << " %";
    }
}

// At no strength the picture is the camera's own, so the renderer leaves the pass out (its clock waits)
// until the strength comes back.
TEST_F(DrunkEffectTest, AtNoStrengthItDrawsNoPass) {
    struct Case {
        const char* Name;
        int Percent;
        float Fade;
        bool Draws;
    };
    // The rows run in order on one effect, so the second also shows that drawing resumes after a
    // strength of 0. Either factor at 0 is enough to leave the pass out.
    const Case cases[] = {{"comfort 0", 0, 0.5f, false},
                          {"comfort back", 40, 0.5f, true},
                          {"the level's own strength 0", 100, 0, false}};
    for (const Case& c : cases) {
        ComfortSettings::SetDrunkStrength(c.Percent);
        drunk->Fade = c.Fade;
        // The clock moves when the pass is drawn, so comparing it before and after the step tells
        // whether the pass ran.
        const float clock = drunk->TimeX;
        Step();
        EXPECT_EQ(drunk->ChangesPicture(), c.Draws) << c.Name;
        EXPECT_EQ(drunk->TimeX != clock, c.Draws) << c.Name << ": the pass ran";
    }
}

TEST_F(DrunkEffectTest, ValuesOutsideTheirRangeReachTheShaderHeldToIt) {
    // All four are out of range before the first frame: 50 is sent as 20, 3 as 1, -1 as 0 and -9
    // as -2.
    drunk->Value = 50;
    drunk->Fade = 3;
    drunk->DistortionWave = -1;
    drunk->ColoredSaturate = -9;
    EXPECT_FLOAT_EQ(Sent("_Value"), 20);
    EXPECT_FLOAT_EQ(Sent("_Fade"), 1);
    EXPECT_FLOAT_EQ(Sent("_DistortionWave"), 0);
    EXPECT_FLOAT_EQ(Sent("_Colored"), -2);
}

TEST_F(DrunkEffectTest, TheClockWrapsToZeroWhenItWouldPass100) {
    // One frame would bring the clock to 99.99 + 1/60, about 100.007. It restarts at exactly 0 and
    // does not keep the 0.007 left over, and the frame after that counts from 0 again.
    drunk->TimeX = 99.99f;
    Step();
    EXPECT_FLOAT_EQ(drunk->TimeX, 0);
    EXPECT_FLOAT_EQ(drunk->effectMaterial()->GetFloat("_TimeX"), 0);
    Step();
    EXPECT_NEAR(drunk->TimeX, 1.0f / 60, 1e-5f);
}

// Switched off remotely the picture passes through: nothing is drawn through the material. Disabling the
// component drops its material.
TEST_F(DrunkEffectTest, UnsupportedItLetsThePictureThroughAndDisabledItDropsItsMaterial) {
    // Switching off and on drops the material made by the constructor's frame. The null found
    // after the next step then shows that the unsupported effect made no new one.
    drunk->setEnabled(false);
    drunk->setEnabled(true);
    drunk->IsSupported = false;
    const float clock = drunk->TimeX;
    Step();
    EXPECT_EQ(drunk->effectMaterial(), nullptr);
    EXPECT_FLOAT_EQ(drunk->TimeX, clock) << "the clock waits";
    // Support can come back while the component stays enabled; the next frame makes the material
    // again, and disabling then has one to drop.
    drunk->IsSupported = true;
    Step();
    ASSERT_NE(drunk->effectMaterial(), nullptr);
    drunk->setEnabled(false);
    EXPECT_EQ(drunk->effectMaterial(), nullptr);
}

TEST_F(DrunkEffectTest, AMissingShaderSaysSoOnceAndThePictureGoesOn) {
    // The name is changed while the effect is off, so no material of the old shader remains and
    // enabling starts afresh with the missing one.
    drunk->setEnabled(false);
    drunk->ShaderName = "Hidden/NoSuchShader";
    drunk->setEnabled(true);
    // Three frames are drawn without a shader, yet the message must be logged once, not once a
    // frame.
    Step(3);
    EXPECT_EQ(drunk->effectMaterial(), nullptr);
    EXPECT_EQ(log.Count("DrunkEffect on \"Camera\": no image-effect shader named \"Hidden/NoSuchShader\"; the "
                        "picture passes through unchanged"),
              1);
}

}  // namespace
