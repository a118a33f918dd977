#include <cmath>

#include "engine/anim/HumanoidRig.h"
#include "tools/clips/ClipShapes.h"
#include "tools/clips/HumanoidClips.h"

namespace tipsy::clips {
namespace {

using engine::HumanoidRig;
using engine::Vector3;

// The idle stance of the one-shot gestures, held by the bones they leave alone.
void StandStill(ClipWriter& clip, bool keepLeftArm) {
    clip.Position(
        "Hips", [](float) { return Vector3(0, HumanoidRig::HipsHeight - 0.004f, 0); }, 2);
    for (const char* suffix : {".L", ".R"}) {
        const std::string s = suffix;
        clip.Rotation(
            "UpperLeg" + s, [](float) { return Vector3(-2, 0, 0); }, 2);
        clip.Rotation(
            "LowerLeg" + s, [](float) { return Vector3(4, 0, 0); }, 2);
        clip.Rotation(
            "Foot" + s, [](float) { return Vector3(-2, 0, 0); }, 2);
    }
    if (keepLeftArm) {
        clip.Rotation(
            "UpperArm.L", [](float) { return Vector3(0, 0, -8); }, 2);
        clip.Rotation(
            "LowerArm.L", [](float) { return Vector3(-12, 0, 0); }, 2);
    }
}

}  // namespace

ClipWriter IdleLookAround() {
    // Looking about: the head turns to one side, rests, turns to the other; the chest follows a little.
    const float length = 4;
    const int keys = 33;
    const float w = kTau / length;
    // A turn that rests at each side: tanh flattens the sine's peaks.
    auto look = [&](float t) { return 38 * std::tanh(2.5f * std::sin(w * t)) / std::tanh(2.5f); };
    ClipWriter clip(length, true);
    WeightShift(clip, length, 0.018f, 1.5f, 2, keys);
    Torso(
        clip, [&](float t) { return Vector3(2 + 1.2f * std::sin(4 * w * t), 0.25f * look(t), 0); }, keys);
    HeadTurn(
        clip,
        [&](float t) {
            return Vector3(-2 + 3 * std::sin(2 * w * t + 0.5f), 0.7f * look(t), 3 * std::sin(w * t + 1));
        },
        keys);
    for (float side : {1.0f, -1.0f}) {
        const std::string suffix = side > 0 ? ".L" : ".R";
        clip.Rotation(
            "UpperArm" + suffix,
            [&, side](float t) {
                return Vector3(2 * std::sin(w * t + side), 0, -side * (7 + std::sin(4 * w * t)));
            },
            keys);
        clip.Rotation(
            "LowerArm" + suffix, [](float) { return Vector3(-10, 0, 0); }, 2);
        clip.Rotation(
            "Hand" + suffix, [](float) { return Vector3(-5, 0, 0); }, 2);
    }
    return clip;
}

ClipWriter IdleHandsOnHips() {
    // Hands on the hips, elbows out, rocking from foot to foot with a tilt of the head.
    const float length = 3.2f;
    const int keys = 25;
    const float w = kTau / length;
    ClipWriter clip(length, true);
    WeightShift(clip, length, 0.03f, 3, 2, keys);
    Torso(
        clip, [&](float t) { return Vector3(1 + 1.5f * std::sin(2 * w * t), 0, -2 * std::sin(w * t)); },
        keys);
    HeadTurn(
        clip, [&](float t) { return Vector3(-3, 6 * std::sin(w * t + 2), -5 * std::sin(w * t + 1)); }, keys);
    for (float side : {1.0f, -1.0f}) {
        const std::string suffix = side > 0 ? ".L" : ".R";
        // The upper arm out and down, the forearm folded back in to the waist.
        clip.Rotation(
            "UpperArm" + suffix,
            [&, side](float t) { return Vector3(6, 0, -side * (50 + 2 * std::sin(2 * w * t))); }, keys);
        clip.Rotation(
            "LowerArm" + suffix, [side](float) { return Vector3(-15, 0, side * 100); }, 2);
        clip.Rotation(
            "Hand" + suffix, [side](float) { return Vector3(0, 0, side * 15); }, 2);
    }
    return clip;
}

ClipWriter Wave() {
    // A friendly wave with the right hand: up beside the head, three waves of the forearm, back down.
    const float length = 2.4f;
    ClipWriter clip(length, false);
    StandStill(clip, true);
    const Poses at({0, 0.35f, 0.6f, 0.85f, 1.1f, 1.35f, 1.6f, 1.85f, 2.1f, 2.4f});
    const auto zero = at.Zero();
    clip.RotationKeys("UpperArm.R", at({0, -15, -15, -15, -15, -15, -15, -15, -8, 0}, zero,
                                       {8, 112, 116, 112, 116, 112, 116, 112, 55, 8}));
    clip.RotationKeys("LowerArm.R", at({-12, -10, -8, -10, -8, -10, -8, -10, -12, -12}, zero,
                                       {0, 40, 68, 30, 68, 30, 68, 40, 10, 0}));
    clip.RotationKeys("Hand.R", at(zero, zero, {0, 10, -15, 15, -15, 15, -15, 10, 0, 0}));
    TorsoKeys(clip, at({2, 1, 1, 1, 1, 1, 1, 1, 2, 2}, {0, 6, 6, 6, 6, 6, 6, 6, 2, 0},
                       {0, -4, -5, -4, -5, -4, -5, -4, -1, 0}));
    HeadTurnKeys(clip, at({-2, -4, -3, -4, -3, -4, -3, -4, -2, -2}, {0, 8, 8, 8, 8, 8, 8, 8, 3, 0},
                          {0, 6, 8, 6, 8, 6, 8, 6, 2, 0}));
    return clip;
}

ClipWriter Turn() {
    // A look over the right shoulder: hips, chest and head wind round, hold, and unwind; the thighs turn
    // back against the hips so the feet stay planted.
    const float length = 2.6f;
    ClipWriter clip(length, false);
    StandStill(clip, false);
    const Poses at({0, 0.5f, 0.8f, 1.7f, 2.2f, 2.6f});
    const auto zero = at.Zero();
    clip.RotationKeys("Hips", at(zero, {0, 12, 14, 14, 3, 0}, zero));
    for (const char* suffix : {".L", ".R"})
        clip.RotationKeys(std::string("UpperLeg") + suffix,
                          at({-2, -2, -2, -2, -2, -2}, {0, -12, -14, -14, -3, 0}, zero));
    TorsoKeys(clip, at({2, 3, 3, 3, 2, 2}, {0, 20, 24, 24, 6, 0}, zero));
    HeadTurnKeys(clip, at({-2, -4, -3, -3, -2, -2}, {0, 30, 34, 30, 8, 0}, {0, 3, 4, 3, 1, 0}));
    for (float side : {1.0f, -1.0f}) {
        const std::string suffix = side > 0 ? ".L" : ".R";
        clip.RotationKeys("UpperArm" + suffix,
                          at({0, side * 6, side * 6, side * 6, 0, 0}, zero,
                             {-side * 8, -side * 10, -side * 10, -side * 10, -side * 8, -side * 8}));
        clip.RotationKeys("LowerArm" + suffix, at({-12, -14, -14, -14, -12, -12}, zero, zero));
    }
    return clip;
}

}  // namespace tipsy::clips
