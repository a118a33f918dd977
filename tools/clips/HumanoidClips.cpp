#include "tools/clips/HumanoidClips.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/HumanoidRig.h"
#include "engine/core/Mathf.h"

namespace tipsy::clips {
namespace {

using engine::HumanoidRig;
using engine::Mathf;
using engine::Vector3;
using Keys = std::vector<std::pair<float, Vector3>>;

constexpr float kTau = 2 * Mathf::PI;
// How a bend of the whole torso or of the head spreads over its two joints: the lower one takes this share.
constexpr float kSpineShare = 0.55f;  // Spine, the rest in the Chest
constexpr float kNeckShare = 0.4f;    // Neck, the rest in the Head

float Sin(float deg) {
    return std::sin(deg * Mathf::Deg2Rad);
}
float Cos(float deg) {
    return std::cos(deg * Mathf::Deg2Rad);
}
float Asin(float v) {
    return std::asin(std::clamp(v, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
float Smooth(float v) {
    return v > 0 ? v * v : 0;
}  // 0 below zero, easing in from it

// How far the Hips must sink for a leg swung by `deg` (knee straight) to keep its ankle on the floor.
float HipsDropForSwing(float deg) {
    return HumanoidRig::LegLength * (1 - Cos(deg));
}

// Hip angle (about X, negative swings the leg forward) and knee bend of one leg at gait phase `phase`
// (radians); `side` is +1 for the left leg and -1 for the right, which runs half a cycle behind.
struct LegPose {
    float Hip, Knee;
};
LegPose Leg(const WalkStyle& s, float phase, float side) {
    const float hip = -side * s.LegSwing * std::sin(phase);
    // The leg swings forward while its hip angle falls: the knee bends then to lift the foot clear.
    const float swing = side * std::cos(phase);
    const float knee = 4 + s.LegSwing * 2.2f * Smooth(swing);
    return {hip, knee};
}

// The legs under hips that lean by `roll` (about Z) and sit `shiftX` to the side: each thigh tilts back so
// the feet stay where they are.
float LegRoll(float roll, float shiftX) {
    return -roll - Asin(shiftX / HumanoidRig::LegLength);
}

// Writes one bend over two joints in a chain (Spine and Chest, Neck and Head), the lower taking `share`.
void Bend(ClipWriter& clip, const char* lower, const char* upper, float share, const ClipWriter::Curve& f,
          int keys) {
    clip.Rotation(
        lower, [&](float t) { return f(t) * share; }, keys);
    clip.Rotation(
        upper, [&](float t) { return f(t) * (1 - share); }, keys);
}
void BendKeys(ClipWriter& clip, const char* lower, const char* upper, float share, const Keys& keys) {
    Keys low = keys, high = keys;
    for (auto& k : low) k.second = k.second * share;
    for (auto& k : high) k.second = k.second * (1 - share);
    clip.RotationKeys(lower, low);
    clip.RotationKeys(upper, high);
}
void Torso(ClipWriter& clip, const ClipWriter::Curve& f, int keys) {
    Bend(clip, "Spine", "Chest", kSpineShare, f, keys);
}
void HeadTurn(ClipWriter& clip, const ClipWriter::Curve& f, int keys) {
    Bend(clip, "Neck", "Head", kNeckShare, f, keys);
}

}  // namespace

float WalkSpeed(const WalkStyle& s) {
    return 4 * HumanoidRig::LegLength * Sin(s.LegSwing) / s.Cycle;
}

std::vector<WalkStyle> WalkStyles() {
    // Name, cycle, leg swing, sway, lurch, head wobble, arm swing, arms out, lean.
    return {
        {"walk-sway", 0.78f, 18, 6, 0.04f, 6, 16, 10, 5},
        {"walk-stagger", 0.76f, 17, 9, 0.07f, 9, 10, 18, 8},
        {"walk-wobble", 0.74f, 20, 7, 0.05f, 14, 20, 14, 4},
        {"walk-sober", 0.76f, 22, 2, 0, 0, 18, 5, 2},
    };
}

ClipWriter Walk(const WalkStyle& s) {
    // A drunk walk spans two gait cycles, so the slow stagger (one swing each way) loops with it.
    const bool drunk = s.Lurch > 0;
    const int cycles = drunk ? 2 : 1;
    const float length = s.Cycle * static_cast<float>(cycles);
    const int keys = 16 * cycles + 1;
    const float h = HumanoidRig::HipsHeight;
    auto phase = [&](float t) { return kTau * t / s.Cycle; };
    auto slow = [&](float t) { return kTau * t / length; };  // one turn over the clip
    auto shiftX = [&](float t) {
        // Towards the standing leg each step, plus the stagger.
        return -0.025f * std::cos(phase(t)) * (s.Sway / 6) + s.Lurch * std::sin(slow(t));
    };
    auto roll = [&](float t) {
        return s.Sway * std::cos(phase(t)) + (drunk ? 0.5f * s.Sway * std::sin(slow(t)) : 0);
    };

    ClipWriter clip(length, true);
    clip.RootVelocity({0, 0, WalkSpeed(s)});
    clip.Position(
        "Hips",
        [&](float t) {
            // The standing leg stays straight: the Hips ride on its arc.
            float swing = s.LegSwing * std::sin(phase(t));
            return Vector3(shiftX(t), h - HipsDropForSwing(swing), 0);
        },
        keys);
    clip.Rotation(
        "Hips", [&](float t) { return Vector3(0, 0.4f * s.LegSwing * std::sin(phase(t)), roll(t)); }, keys);
    Torso(
        clip,
        [&](float t) {
            float twist = -0.55f * s.LegSwing * std::sin(phase(t));
            float stagger = drunk ? 0.6f * s.Sway * std::sin(slow(t) + 0.6f) : 0;
            return Vector3(s.Lean + 1.5f * std::cos(2 * phase(t)), twist, -0.7f * roll(t) + stagger);
        },
        keys);
    HeadTurn(
        clip,
        [&](float t) {
            float nod = 2.5f * std::sin(2 * phase(t));
            float wobble = s.HeadWobble * std::sin(slow(t) * (drunk ? 1.0f : 2.0f) + 1.2f);
            return Vector3(-0.6f * s.Lean + nod, 0.3f * s.HeadWobble * std::sin(slow(t) + 2.0f), wobble);
        },
        keys);
    for (float side : {1.0f, -1.0f}) {
        const std::string suffix = side > 0 ? ".L" : ".R";
        clip.Rotation(
            "UpperLeg" + suffix,
            [&, side](float t) {
                LegPose p = Leg(s, phase(t), side);
                return Vector3(p.Hip, 0, LegRoll(roll(t), shiftX(t)));
            },
            keys);
        clip.Rotation(
            "LowerLeg" + suffix, [&, side](float t) { return Vector3(Leg(s, phase(t), side).Knee, 0, 0); },
            keys);
        clip.Rotation(
            "Foot" + suffix,
            [&, side](float t) {
                LegPose p = Leg(s, phase(t), side);
                return Vector3(-0.9f * (p.Hip + p.Knee), 0, 0);
            },
            keys);
        // Each arm swings against its leg; ".L" sits on -X, so it opens with a negative roll.
        clip.Rotation(
            "UpperArm" + suffix,
            [&, side](float t) {
                float flap = drunk ? 0.3f * s.ArmsOut * std::sin(slow(t) * 2 + side) : 0;
                return Vector3(side * s.ArmSwing * std::sin(phase(t)), 0, -side * (s.ArmsOut + flap));
            },
            keys);
        clip.Rotation(
            "LowerArm" + suffix,
            [&, side](float t) { return Vector3(-14 - 8 * Smooth(-side * std::sin(phase(t))), 0, 0); }, keys);
        clip.Rotation(
            "Hand" + suffix, [&, side](float t) { return Vector3(-6 + 4 * std::sin(phase(t) - side), 0, 0); },
            keys);
    }
    return clip;
}

ClipWriter Idle() {
    const float length = 3;
    const int keys = 25;
    const float w = kTau / length;
    auto roll = [&](float t) { return 2.0f * std::sin(w * t); };
    auto shiftX = [&](float t) { return 0.02f * std::sin(w * t); };
    ClipWriter clip(length, true);
    clip.Position(
        "Hips",
        [&](float t) {
            return Vector3(shiftX(t), HumanoidRig::HipsHeight - 0.004f * (1 + std::cos(2 * w * t)), 0);
        },
        keys);
    clip.Rotation(
        "Hips", [&](float t) { return Vector3(0, 3 * std::sin(w * t + 0.7f), roll(t)); }, keys);
    Torso(
        clip,
        [&](float t) {
            return Vector3(2 + 1.5f * std::sin(2 * w * t), 0, -1.5f * std::sin(w * t + 0.4f));  // breathing
        },
        keys);
    HeadTurn(
        clip,
        [&](float t) {
            return Vector3(-2 + 2 * std::sin(2 * w * t + 0.5f), 5 * std::sin(w * t + 2),
                           4 * std::sin(w * t + 1));
        },
        keys);
    for (float side : {1.0f, -1.0f}) {
        const std::string suffix = side > 0 ? ".L" : ".R";
        clip.Rotation(
            "UpperLeg" + suffix, [&](float t) { return Vector3(-2, 0, LegRoll(roll(t), shiftX(t))); }, keys);
        clip.Rotation(
            "LowerLeg" + suffix, [&](float) { return Vector3(4, 0, 0); }, keys);
        clip.Rotation(
            "Foot" + suffix, [&](float) { return Vector3(-2, 0, 0); }, keys);
        clip.Rotation(
            "UpperArm" + suffix,
            [&, side](float t) {
                return Vector3(side * 3 * std::sin(w * t), 0, -side * (8 + 2 * std::sin(2 * w * t + side)));
            },
            keys);
        clip.Rotation(
            "LowerArm" + suffix, [&](float t) { return Vector3(-12 - 3 * std::sin(2 * w * t), 0, 0); }, keys);
        clip.Rotation(
            "Hand" + suffix, [&](float) { return Vector3(-5, 0, 0); }, keys);
    }
    return clip;
}

ClipWriter Dance() {
    const float length = 2;  // four beats at 120 beats per minute
    const int keys = 33;
    const float beat = kTau / 0.5f;
    const float bar = kTau / length;
    auto bounce = [&](float t) { return 0.5f - 0.5f * std::cos(beat * t); };  // 0 up, 1 down
    auto knee = [&](float t) { return 28 * bounce(t); };
    auto roll = [&](float t) { return 6 * std::sin(bar * t); };
    ClipWriter clip(length, true);
    clip.Position(
        "Hips",
        [&](float t) {
            // Thigh and shin fold by the same angle, so the Hips sink straight down over the feet.
            return Vector3(0, HumanoidRig::HipsHeight - HipsDropForSwing(knee(t) / 2), 0);
        },
        keys);
    clip.Rotation(
        "Hips", [&](float t) { return Vector3(0, 15 * std::sin(bar * t), roll(t)); }, keys);
    Torso(
        clip, [&](float t) { return Vector3(4 + 4 * bounce(t), -8 * std::sin(bar * t), -1.6f * roll(t)); },
        keys);
    HeadTurn(
        clip, [&](float t) { return Vector3(8 * std::sin(beat * t), 0, -6 * std::sin(bar * t)); }, keys);
    for (float side : {1.0f, -1.0f}) {
        const std::string suffix = side > 0 ? ".L" : ".R";
        clip.Rotation(
            "UpperLeg" + suffix, [&](float t) { return Vector3(-knee(t) / 2, 0, -roll(t)); }, keys);
        clip.Rotation(
            "LowerLeg" + suffix, [&](float t) { return Vector3(knee(t), 0, 0); }, keys);
        clip.Rotation(
            "Foot" + suffix, [&](float t) { return Vector3(-knee(t) / 2, 0, 0); }, keys);
        // Arms up and waving, the two out of step.
        clip.Rotation(
            "UpperArm" + suffix,
            [&, side](float t) {
                float wave = 15 * std::sin(beat * t + (side > 0 ? 0 : Mathf::PI));
                return Vector3(-10, 0, -side * (140 + wave));
            },
            keys);
        clip.Rotation(
            "LowerArm" + suffix,
            [&, side](float t) { return Vector3(-25 - 15 * std::sin(beat * t + side), 0, 0); }, keys);
        clip.Rotation(
            "Hand" + suffix, [&, side](float t) { return Vector3(0, 0, side * 20 * std::sin(beat * t)); },
            keys);
    }
    return clip;
}

ClipWriter Stumble() {
    // A trip forward: the body pitches over, the right leg catches it, the arms fly out, and he comes back
    // up into his walking stance.
    ClipWriter clip(1.2f, false);
    clip.RootVelocity({0, 0, 0.7f});
    auto at = [](std::initializer_list<float> xs, std::initializer_list<float> ys,
                 std::initializer_list<float> zs) {
        static const float times[] = {0, 0.15f, 0.35f, 0.6f, 0.9f, 1.2f};
        Keys k;
        auto x = xs.begin(), y = ys.begin(), z = zs.begin();
        for (float t : times) k.emplace_back(t, Vector3(*x++, *y++, *z++));
        return k;
    };
    const std::initializer_list<float> zero = {0, 0, 0, 0, 0, 0};
    const float h = HumanoidRig::HipsHeight;
    clip.PositionKeys("Hips", at(zero, {h, h - 0.02f, h - 0.07f, h - 0.05f, h - 0.01f, h},
                                 {0, 0.02f, 0.05f, 0.04f, 0.01f, 0}));
    clip.RotationKeys("Hips", at({0, 5, 12, 6, 2, 0}, zero, {0, -3, -6, -2, 0, 0}));
    BendKeys(clip, "Spine", "Chest", kSpineShare, at({3, 18, 35, 20, 8, 3}, zero, {0, 4, 8, 3, 0, 0}));
    BendKeys(clip, "Neck", "Head", kNeckShare, at({-2, -15, -20, -5, 0, -2}, zero, {0, 5, 10, 4, 0, 0}));
    clip.RotationKeys("UpperLeg.R", at({0, -10, -40, -25, -5, 0}, zero, zero));
    clip.RotationKeys("LowerLeg.R", at({4, 30, 20, 10, 5, 4}, zero, zero));
    clip.RotationKeys("Foot.R", at({-4, -20, 18, 14, 0, -4}, zero, zero));
    clip.RotationKeys("UpperLeg.L", at({0, 10, 20, 10, 3, 0}, zero, zero));
    clip.RotationKeys("LowerLeg.L", at({4, 15, 25, 10, 5, 4}, zero, zero));
    clip.RotationKeys("Foot.L", at({-4, -25, -40, -20, -8, -4}, zero, zero));
    clip.RotationKeys("UpperArm.L", at({0, -40, -80, -50, -15, 0}, zero, {-6, -30, -50, -30, -10, -6}));
    clip.RotationKeys("UpperArm.R", at({0, -30, -70, -60, -20, 0}, zero, {6, 35, 55, 25, 10, 6}));
    clip.RotationKeys("LowerArm.L", at({-12, -30, -40, -25, -15, -12}, zero, zero));
    clip.RotationKeys("LowerArm.R", at({-12, -25, -45, -30, -15, -12}, zero, zero));
    return clip;
}

ClipWriter Fall() {
    // Over backwards onto his back, knees up, arms flung out; the last pose holds.
    ClipWriter clip(1.0f, false);
    auto at = [](std::initializer_list<float> xs, std::initializer_list<float> ys,
                 std::initializer_list<float> zs) {
        static const float times[] = {0, 0.2f, 0.45f, 0.7f, 1.0f};
        Keys k;
        auto x = xs.begin(), y = ys.begin(), z = zs.begin();
        for (float t : times) k.emplace_back(t, Vector3(*x++, *y++, *z++));
        return k;
    };
    const std::initializer_list<float> zero = {0, 0, 0, 0, 0};
    const float h = HumanoidRig::HipsHeight;
    clip.PositionKeys("Hips",
                      at(zero, {h, h - 0.1f, 0.55f, 0.25f, 0.16f}, {0, -0.05f, -0.2f, -0.35f, -0.4f}));
    clip.RotationKeys("Hips", at({0, -10, -35, -70, -85}, zero, {0, 4, 8, 5, 3}));
    BendKeys(clip, "Spine", "Chest", kSpineShare, at({3, 10, 15, 10, 5}, zero, zero));
    BendKeys(clip, "Neck", "Head", kNeckShare, at({0, 15, 25, 25, 20}, zero, {0, -5, -8, -6, -4}));
    clip.RotationKeys("UpperLeg.L", at({0, -15, -40, -55, -50}, zero, {0, 0, -5, -8, -10}));
    clip.RotationKeys("UpperLeg.R", at({0, -10, -30, -50, -60}, zero, {0, 0, 5, 8, 10}));
    clip.RotationKeys("LowerLeg.L", at({4, 20, 45, 70, 75}, zero, zero));
    clip.RotationKeys("LowerLeg.R", at({4, 15, 40, 65, 80}, zero, zero));
    clip.RotationKeys("Foot.L", at({0, -5, -10, -10, -15}, zero, zero));
    clip.RotationKeys("Foot.R", at({0, -5, -10, -10, -15}, zero, zero));
    clip.RotationKeys("UpperArm.L", at({0, -20, -30, -20, -10}, zero, {-6, -40, -70, -80, -75}));
    clip.RotationKeys("UpperArm.R", at({0, -20, -30, -20, -10}, zero, {6, 40, 70, 80, 75}));
    clip.RotationKeys("LowerArm.L", at({-12, -20, -25, -15, -10}, zero, zero));
    clip.RotationKeys("LowerArm.R", at({-12, -20, -25, -15, -10}, zero, zero));
    return clip;
}

}  // namespace tipsy::clips
