// The world through the walker's eyes: every rendered frame the picture waves, strays and shifts colour
// through the double-vision shader. Its strength follows the level by a curve, takes the last-life values
// while the next hit would kill, and is scaled by the player's comfort setting (at no strength no pass is
// drawn); a sober attempt stops the sideways bands. One per scene, on the game camera.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/FieldTable.h"
#include "engine/render/ShaderImageEffect.h"
#include "framework/flow/SingletonBehaviour.h"

namespace Classes::Impl::Drunk {

class DrunkEffect : public Core::SingletonBehaviour<DrunkEffect, engine::ShaderImageEffect> {
public:
    bool IsSupported = true;  // false lets the picture through untouched
    // Level number (from 0) to a factor of the strength; a new effect leaves every level at 1.
    engine::AnimationCurve FadeFactorPerLevel = engine::AnimationCurve::Constant(0, 1, 1);
    float Value = 6;                // 0 to 20: how far the second picture strays
    float Speed = 1;                // 0 to 10
    float Wavy = 1;                 // 0 to 1
    float Distortion = 0;           // 0 to 1
    float DistortionWave = 0;       // 0 to 1: the sideways bands
    float DistortionWaveLowHP = 0;  // 0 to 1: the bands on the last life
    float Fade = 1;                 // 0 to 1: overall strength
    float FadeLowHP = 1;            // 0 to 1: overall strength on the last life
    float ColoredSaturate = 1;      // -2 to 2
    float ColoredChange = 0;        // -1 to 2
    float ChangeRed = 0, ChangeGreen = 0, ChangeBlue = 0;  // -1 to 1 each

    DrunkEffect();
    static void Describe(engine::FieldTable<DrunkEffect>& t);

    // The player's last life during play: he has health to lose (MaxHealth > 0) and none left.
    static bool IsLowHP();
    // The "_Fade" this frame draws with: the last-life or normal strength, times the level's factor and
    // the comfort setting, kept within 0 to 1.
    float CurrentFade(bool lowHP) const;

    void Start() override;

protected:
    bool ShouldDraw() const override { return IsSupported; }
    // At no strength the shader gives back the camera's own picture.
    bool AtRest() const override;
    void SetProperties(engine::Material& m) override;
};

}  // namespace Classes::Impl::Drunk
