/*
 * Feeds the double-vision shader from fields that designers or remote values set. Health, level
 * number, sober mode and comfort scale are read afresh on each call and nothing is cached, so a
 * change shows in the next picture. AtRest and SetProperties both take the strength from
 * CurrentFade, so the choice to skip the pass and the strength drawn follow one formula.
 */
#include "game/drunk/DrunkEffect.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "framework/config/XConfig.h"
#include "framework/effects/ComfortSettings.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerHost.h"
#include "game/drunk/SoberMode.h"

namespace Classes::Impl::Drunk {

using Characters::PlayerHost;

DrunkEffect::DrunkEffect() : SingletonBehaviour("Hidden/DoubleVision") {}

// A Remote name is the key under which a remote value can replace the field; fields without one
// come from the scene data alone. Renaming a key cuts the field off from values already sent under
// the old name.
void DrunkEffect::Describe(engine::FieldTable<DrunkEffect>& t) {
    t.Include<engine::ShaderImageEffect>();
    t.Field("IsSupported", &DrunkEffect::IsSupported).Remote("drunkfx_on");
    t.Field("FadeFactorPerLevel", &DrunkEffect::FadeFactorPerLevel);
    t.Field("Value", &DrunkEffect::Value);
    t.Field("Speed", &DrunkEffect::Speed);
    t.Field("Wavy", &DrunkEffect::Wavy).Remote("drunkfx_wavy");
    t.Field("Distortion", &DrunkEffect::Distortion).Remote("drunkfx_dist");
    t.Field("DistortionWave", &DrunkEffect::DistortionWave).Remote("drunk_dw");
    t.Field("DistortionWaveLowHP", &DrunkEffect::DistortionWaveLowHP).Remote("drunk_dw_2");
    t.Field("Fade", &DrunkEffect::Fade).Remote("drunk_fade");
    t.Field("FadeLowHP", &DrunkEffect::FadeLowHP).Remote("drunk_fade_2");
    t.Field("ColoredSaturate", &DrunkEffect::ColoredSaturate);
    t.Field("ColoredChange", &DrunkEffect::ColoredChange);
    t.Field("ChangeRed", &DrunkEffect::ChangeRed);
    t.Field("ChangeGreen", &DrunkEffect::ChangeGreen);
    t.Field("ChangeBlue", &DrunkEffect::ChangeBlue);
}

// Hands this object to the config so that the Remote keys declared in Describe can reach its
// fields.
void DrunkEffect::Start() {
    Core::Config::XConfig::Instance()->AddRemoteVarContainer(this);
}

// With MaxHealth 2 and CurrentHealth 0 this is true during play. With MaxHealth 0 it is false,
// since such a player would otherwise count as being on the last life from the start.
bool DrunkEffect::IsLowHP() {
    const Characters::Player* player = Characters::Player::Instance();
    return player && player->MaxHealth > 0 && player->CurrentHealth <= 0 &&
           PlayerHost::CallCurrentState() == GameState::Gameplay;
}

float DrunkEffect::CurrentFade(bool lowHP) const {
    const float level = FadeFactorPerLevel.Evaluate(static_cast<float>(PlayerHost::CallCurrentLevelNumber()));
    // The product is clamped, not its factors: a Fade of 2 at a level factor of 0.25 and a scale
    // of 1 gives 0.5, while a factor of 1.5 on a Fade of 1 is cut to 1.
    const float fade = (lowHP ? FadeLowHP : Fade) * level * Core::Effects::ComfortSettings::Scale();
    return std::clamp(fade, 0.0f, 1.0f);
}

bool DrunkEffect::AtRest() const {
    // The exact comparison works because the clamp turns a zero or negative product into exactly
    // 0.
    return CurrentFade(IsLowHP()) == 0;
}

// Remote values arrive unchecked, so each parameter is held to the range its shader is made for.
void DrunkEffect::SetProperties(engine::Material& m) {
    // Read once, so the bands and the fade of one picture use the same set of values.
    const bool lowHP = IsLowHP();
    m.SetFloat("_Value", std::clamp(Value, 0.0f, 20.0f));
    m.SetFloat("_Speed", std::clamp(Speed, 0.0f, 10.0f));
    m.SetFloat("_Distortion", std::clamp(Distortion, 0.0f, 1.0f));
    // Sober mode wins over the last life: the bands go to 0 in both cases, while the fade below
    // still follows lowHP.
    const float wave = SoberMode::IsSoberActive() ? 0.0f : (lowHP ? DistortionWaveLowHP : DistortionWave);
    m.SetFloat("_DistortionWave", std::clamp(wave, 0.0f, 1.0f));
    m.SetFloat("_Wavy", std::clamp(Wavy, 0.0f, 1.0f));
    m.SetFloat("_Fade", CurrentFade(lowHP));
    m.SetFloat("_ColoredChange", std::clamp(ColoredChange, -1.0f, 2.0f));
    m.SetFloat("_ChangeRed", std::clamp(ChangeRed, -1.0f, 1.0f));
    m.SetFloat("_ChangeGreen", std::clamp(ChangeGreen, -1.0f, 1.0f));
    m.SetFloat("_ChangeBlue", std::clamp(ChangeBlue, -1.0f, 1.0f));
    m.SetFloat("_Colored", std::clamp(ColoredSaturate, -2.0f, 2.0f));
}

}  // namespace Classes::Impl::Drunk

TIPSY_COMPONENT(Classes::Impl::Drunk::DrunkEffect);
