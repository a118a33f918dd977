// A tween of its own object set up in content: a move, turn, scale, colour or alpha change, or a punch or
// shake of the position, rotation or scale, with its duration, delay, ease, loops and loop type. It plays
// from Start when Autoplay is on; code and other components restart or pause it (a camera shake, the pieces
// of a celebration). The tween is kept when it ends, so it can be restarted any number of times; it dies
// with the object.
//
// Colour and alpha tweens act on the first component of the object with a colour field named "color" or
// "Color" (UI graphics, sprites); alpha prefers a float field "alpha" (a canvas group).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class TweenAnimationType {
    Move,           // world position to EndValue
    LocalMove,      // local position to EndValue
    LocalRotate,    // local Euler angles to EndValue, degrees (the shortest way)
    Scale,          // local scale to EndValue
    Color,          // colour to EndColor
    Fade,           // alpha to EndAlpha
    PunchPosition,  // a blow along EndValue that swings back to where it was
    PunchRotation,  // EndValue in degrees
    PunchScale,
    ShakePosition,  // random swings of up to EndValue per axis, dying down towards the end
    ShakeRotation,  // EndValue in degrees per axis
};

class TweenAnimation : public Behaviour {
public:
    TweenAnimationType AnimationType = TweenAnimationType::LocalMove;
    Vector3 EndValue;  // target, or strength for punches and shakes
    engine::Color EndColor = engine::Color::white();
    float EndAlpha = 0;             // 0 to 1
    bool Relative = false;          // EndValue (or EndAlpha) is added to the value at the start
    float Duration = 1;             // seconds
    float Delay = 0;                // seconds before each restart begins
    Ease EaseType = Ease::OutQuad;  // punches and shakes follow their own curve instead
    int Loops = 1;                  // -1 for ever
    LoopType Loop = LoopType::Restart;
    bool Autoplay = true;
    bool IgnoreTimeScale = false;  // runs on unscaled time
    int Vibrato = 10;              // punches: swings over the duration; shakes: swings per second
    float Elasticity = 1;          // punches, 0 to 1: how far each swing goes back past the start
    float Randomness = 90;         // shakes, 0 to 180 degrees

    static void Describe(FieldTable<TweenAnimation>& t);

    void Start() override;
    void OnDestroy() override;

    // From the beginning (delay included), playing; makes the tween first if there is none yet.
    void Restart();
    // Plays on from where it stands (or from the beginning the first time).
    void Play();
    void Pause();
    // Drops the tween, so the next Restart or Play makes it anew from the fields as they are then (a caller
    // that changed the strength of a shake).
    void Invalidate();
    bool IsPlaying() const { return tweenHandle.IsPlaying(); }
    // The tween, empty before it is made or when it could not be made.
    const Tween& tween() const { return tweenHandle; }

private:
    bool MakeTween();
    Tween MakeValueTween();
    Tween MakeColorTween(bool alphaOnly);
    Tween MakePunchOrShake();

    Tween tweenHandle;
    bool made = false;
};

}  // namespace engine

TIPSY_ENUM_NAMES(engine::TweenAnimationType, {engine::TweenAnimationType::Move, "Move"},
                 {engine::TweenAnimationType::LocalMove, "LocalMove"},
                 {engine::TweenAnimationType::LocalRotate, "LocalRotate"},
                 {engine::TweenAnimationType::Scale, "Scale"}, {engine::TweenAnimationType::Color, "Color"},
                 {engine::TweenAnimationType::Fade, "Fade"},
                 {engine::TweenAnimationType::PunchPosition, "PunchPosition"},
                 {engine::TweenAnimationType::PunchRotation, "PunchRotation"},
                 {engine::TweenAnimationType::PunchScale, "PunchScale"},
                 {engine::TweenAnimationType::ShakePosition, "ShakePosition"},
                 {engine::TweenAnimationType::ShakeRotation, "ShakeRotation"});
