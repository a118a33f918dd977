#include <algorithm>
#include <cmath>

#include "engine/anim/HumanoidRig.h"
#include "tools/clips/ClipShapes.h"
#include "tools/clips/HumanoidClips.h"

namespace tipsy::clips {
namespace {

using engine::HumanoidRig;
using engine::Mathf;
using engine::Vector3;

constexpr float kStanceKnee = 4;  // degrees: a standing leg's knee is never quite locked

// The legs' stride at gait phase `phase` (radians), -1 (leg back) .. 1 (forward): a triangle wave with
// rounded corners (its first three harmonics), so a standing foot moves back at a nearly even pace and the
// body's pace dips only briefly as the feet change over.
float Stride(float phase) {
    return (std::sin(phase) - std::sin(3 * phase) / 9 + std::sin(5 * phase) / 25) /
           (1 + 1.0f / 9 + 1.0f / 25);
}

// Hip angle (about X, negative swings the leg forward) and knee bend of one leg at gait phase `phase`
// (radians); `side` is +1 for the left leg and -1 for the right, which runs half a cycle behind. The
// left leg swings while cos(phase) > 0, lifting off at -pi/2 and landing at pi/2.
struct LegPose {
    float Hip, Knee;
};
LegPose Leg(const WalkStyle& s, float phase, float side) {
    const float hip = -side * s.LegSwing * Stride(phase);
    const float liftOff = side > 0 ? 3 * Mathf::PI / 2 : Mathf::PI / 2;
    float since = std::fmod(phase - liftOff, kTau);
    if (since < 0) since += kTau;
    if (since >= Mathf::PI) return {hip, kStanceKnee};
    // The knee folds most a little after mid-swing and straightens late, as the foot reaches forward to
    // land: a leg swung forward with a straight shin would reach lower than the standing one behind.
    const float p = since / Mathf::PI;
    return {hip, kStanceKnee + 2.4f * s.LegSwing * std::sin(Mathf::PI * std::pow(p, 1.4f))};
}

// The foot standing at gait phase `phase`: 0 the left, 1 the right.
int StandingFoot(float phase) {
    return std::cos(phase) < 0 ? 0 : 1;
}

// The timing of one style's gait and the path its root takes. A drunk walk spans two gait cycles, so the
// slow weave (one swing each way) loops with it.
class Gait {
public:
    explicit Gait(const WalkStyle& style)
        : s(style), length(style.Cycle * (style.Drunk() ? 2.0f : 1.0f)), w(kTau / style.Cycle) {}

    float Length() const { return length; }
    float Phase(float t) const { return w * t; }
    float Slow(float t) const { return kTau * t / length; }  // one turn over the clip

    // The whole body weaving from side to side, in the character's frame: out and back with a lurch.
    float RootX(float t) const {
        const float u = Slow(t);
        return s.Stagger * (std::sin(u) + 0.25f * std::sin(2 * u + 1.1f));
    }

    // Sideways offset of one foot from its rest place, in the root's frame. A foot lands where the root
    // will be halfway through the foot's stance and stays there while the root weaves on; a swinging foot
    // carries over from where it stood to where it lands next.
    float FootX(float t, float side) const {
        if (!s.Drunk()) return 0;
        const float pi = Mathf::PI, half = s.Cycle / 2;  // a stance lasts half a cycle, a swing the other
        const float land = side > 0 ? pi / 2 : 3 * pi / 2;
        float since = std::fmod(Phase(t) - land, kTau);
        if (since < 0) since += kTau;
        auto planted = [&](float landed, float at) { return RootX(landed + half / 2) - RootX(at); };
        if (since < pi) return planted(t - since / w, t);
        const float off = t - (since - pi) / w, next = off + half;
        const float k = SmoothStep((since - pi) / pi);
        return (1 - k) * planted(off - half, off) + k * planted(next, next);
    }

private:
    const WalkStyle& s;
    float length, w;
};

}  // namespace

float WalkSpeed(const WalkStyle& s) {
    return 4 * HumanoidRig::LegLength * Sin(s.LegSwing) / s.Cycle;
}

std::vector<WalkStyle> WalkStyles() {
    // Name, cycle, leg swing, sway, hip shift, stagger, head bob, head wobble, arm swing, arms out, lean.
    return {
        {"walk-sway", 0.78f, 18, 7, 0.03f, 0.08f, 6, 8, 18, 14, 5},
        {"walk-stagger", 0.8f, 18, 10, 0.04f, 0.14f, 7, 10, 12, 24, 8},
        {"walk-wobble", 0.74f, 20, 8, 0.035f, 0.1f, 10, 16, 26, 18, 4},
        {"walk-sober", 0.76f, 22, 2, 0.015f, 0, 2.5f, 0, 18, 5, 2},
    };
}

ClipWriter Walk(const WalkStyle& s) {
    const Gait g(s);
    const bool drunk = s.Drunk();
    const int keys = 16 * (drunk ? 2 : 1) + 1;
    const float h = HumanoidRig::HipsHeight;
    auto phase = [&](float t) { return g.Phase(t); };
    auto slow = [&](float t) { return g.Slow(t); };
    auto shiftX = [&](float t) { return s.HipShift * std::cos(phase(t)); };  // over the standing leg
    auto roll = [&](float t) {
        // The swinging leg's side drops each step; a drunk's hips also lurch over the weave.
        return s.Sway * std::cos(phase(t)) + (drunk ? 0.5f * s.Sway * std::sin(slow(t)) : 0);
    };

    ClipWriter clip(g.Length(), true);
    const float cycle = s.Cycle;
    clip.StandingFoot([cycle](float t) { return StandingFoot(kTau * t / cycle); });
    // The mean pace ahead; the tool then lets the standing foot carry the root, step by step.
    const float v = WalkSpeed(s);
    clip.RootPosition([&](float t) { return Vector3(g.RootX(t), 0, v * t); }, keys);
    clip.Position(
        "Hips",
        [&](float t) {
            // The standing leg stays straight: the Hips ride on its arc.
            float swing = s.LegSwing * Stride(phase(t));
            return Vector3(shiftX(t), h - HipsDropForSwing(swing), 0);
        },
        keys);
    // The pelvis turns with each stride (and a drunk's lurches about); the thighs turn back against it, so
    // the legs still swing straight ahead and a standing foot keeps its place.
    auto twist = [&](float t) {
        return 0.4f * s.LegSwing * std::sin(phase(t)) +
               (drunk ? 0.4f * s.Sway * std::sin(slow(t) + 0.4f) : 0);
    };
    clip.Rotation(
        "Hips", [&](float t) { return Vector3(0, twist(t), roll(t)); }, keys);
    Torso(
        clip,
        [&](float t) {
            float twist = -0.55f * s.LegSwing * std::sin(phase(t));
            // The upper body lags the weave, leaning out as it turns back.
            float stagger = drunk ? 0.6f * s.Sway * std::sin(slow(t) + 0.6f) : 0;
            return Vector3(s.Lean + 1.5f * std::cos(2 * phase(t)), twist, -0.7f * roll(t) + stagger);
        },
        keys);
    HeadTurn(
        clip,
        [&](float t) {
            // A loose head nods a little after each step and rolls with the weave.
            float nod = s.HeadBob * std::sin(2 * phase(t) - 0.9f);
            float wobble = s.HeadWobble * (std::sin(slow(t) * (drunk ? 1.0f : 2.0f) + 1.2f) +
                                           0.3f * std::sin(2 * phase(t) + 0.4f));
            return Vector3(-0.6f * s.Lean + nod, 0.3f * s.HeadWobble * std::sin(slow(t) + 2.0f), wobble);
        },
        keys);
    for (float side : {1.0f, -1.0f}) {
        const std::string suffix = side > 0 ? ".L" : ".R";
        auto legRoll = [&, side](float t) { return LegRoll(roll(t), shiftX(t), g.FootX(t, side)); };
        clip.Rotation(
            "UpperLeg" + suffix,
            [&, side](float t) { return Vector3(Leg(s, phase(t), side).Hip, -twist(t), legRoll(t)); }, keys);
        clip.Rotation(
            "LowerLeg" + suffix, [&, side](float t) { return Vector3(Leg(s, phase(t), side).Knee, 0, 0); },
            keys);
        clip.Rotation(
            "Foot" + suffix,
            [&, side](float t) {
                // The sole stays level whatever the leg's tilt.
                LegPose p = Leg(s, phase(t), side);
                return Vector3(-0.9f * (p.Hip + p.Knee), 0, -(roll(t) + legRoll(t)));
            },
            keys);
        // Each arm swings against its leg; ".L" sits on -X, so it opens with a negative roll. A drunk's
        // arms flap out every step for balance and his elbows flop.
        clip.Rotation(
            "UpperArm" + suffix,
            [&, side](float t) {
                float flap = drunk ? s.ArmsOut * (0.4f * std::sin(2 * phase(t) + side) +
                                                  0.2f * std::sin(2 * slow(t) + side))
                                   : 0;
                return Vector3(side * s.ArmSwing * std::sin(phase(t)), 0, -side * (s.ArmsOut + flap));
            },
            keys);
        clip.Rotation(
            "LowerArm" + suffix,
            [&, side](float t) {
                float flop = drunk ? 6 * std::sin(2 * phase(t) + side + 0.8f) : 0;
                return Vector3(-14 - 10 * Smooth(-side * std::sin(phase(t))) + flop, 0, 0);
            },
            keys);
        clip.Rotation(
            "Hand" + suffix, [&, side](float t) { return Vector3(-6 + 4 * std::sin(phase(t) - side), 0, 0); },
            keys);
    }
    return clip;
}

}  // namespace tipsy::clips
