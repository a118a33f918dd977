/*
 * Builds an idle, two dances, a stumble and a fall as ready clips. The looping ones move the bones
 * by sines whose periods fit a whole number of times into the clip, so the end meets the start;
 * the one-shots key the bones at a shared list of times. In the dances the Hips height and the leg
 * bend are written separately and must agree, or the feet leave the floor. The curves capture
 * locals by reference, which works because ClipWriter samples them during the call.
 */
#include "tools/clips/HumanoidClips.h"

#include <cmath>

#include "engine/anim/HumanoidRig.h"
#include "tools/clips/ClipShapes.h"

namespace tipsy::clips {
namespace {

using engine::HumanoidRig;
using engine::Mathf;
using engine::Vector3;

// The two legs folding by `knee` degrees at the knee, thigh and shin sharing it, so the Hips sink straight
// down over the feet; the thighs also roll under the hips' roll and turn by `twist` about Y.
void Crouch(ClipWriter& clip, const ClipWriter::Curve& kneeRollTwist, int keys) {
    // The curve gives knee, roll and twist as x, y and z. A knee of 28 puts -14 on the thigh, 28
    // on the shin and -14 on the foot, which sum to 0, so the sole keeps the pitch of the Hips.
    // The Hips are not lowered here: the caller must sink them by HipsDropForSwing of half the
    // knee angle.
    for (const char* suffix : {".L", ".R"}) {
        const std::string s = suffix;
        clip.Rotation(
            "UpperLeg" + s,
            [&](float t) {
                Vector3 k = kneeRollTwist(t);
                return Vector3(-k.x / 2, k.z, -k.y);
            },
            keys);
        clip.Rotation(
            "LowerLeg" + s, [&](float t) { return Vector3(kneeRollTwist(t).x, 0, 0); }, keys);
        clip.Rotation(
            "Foot" + s, [&](float t) { return Vector3(-kneeRollTwist(t).x / 2, 0, 0); }, keys);
    }
}

}  // namespace

ClipWriter Idle() {
    const float length = 3;
    const int keys = 25;
    // One turn per clip. The curves below use whole multiples of it plus a phase, so they close on
    // themselves; 2 * w gives a breath every 1.5 seconds.
    const float w = kTau / length;
    ClipWriter clip(length, true);
    WeightShift(clip, length, 0.02f, 2, 3, keys);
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
            "UpperArm" + suffix,
            [&, side](float t) {
                // Negative Z lifts the left arm away from the body and positive Z the right, hence
                // -side. Both stay 6 to 10 degrees out, and the phase of plus or minus 1 radian
                // keeps them from moving as mirror images.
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
    // 32 steps over 2 seconds give 8 per half-second beat, so keys land on the top of the bounce
    // (t = 0) and on its bottom (t = 0.25). A count that misses these would flatten it.
    const int keys = 33;
    const float beat = kTau / 0.5f;
    const float bar = kTau / length;
    auto bounce = [&](float t) { return 0.5f - 0.5f * std::cos(beat * t); };  // 0 up, 1 down
    auto knee = [&](float t) { return 28 * bounce(t); };
    auto roll = [&](float t) { return 6 * std::sin(bar * t); };
    ClipWriter clip(length, true);
    // Crouch splits the knee over thigh and shin, so at 28 degrees both lean 14 from upright, one
    // each way, and the leg is as tall as a straight one swung by 14. That is why half the knee
    // goes in.
    clip.Position(
        "Hips",
        [&](float t) { return Vector3(0, HumanoidRig::HipsHeight - HipsDropForSwing(knee(t) / 2), 0); },
        keys);
    clip.Rotation(
        "Hips", [&](float t) { return Vector3(0, 15 * std::sin(bar * t), roll(t)); }, keys);
    Torso(
        clip, [&](float t) { return Vector3(4 + 4 * bounce(t), -8 * std::sin(bar * t), -1.6f * roll(t)); },
        keys);
    HeadTurn(
        clip, [&](float t) { return Vector3(8 * std::sin(beat * t), 0, -6 * std::sin(bar * t)); }, keys);
    Crouch(
        clip, [&](float t) { return Vector3(knee(t), roll(t), 0); }, keys);
    for (float side : {1.0f, -1.0f}) {
        const std::string suffix = side > 0 ? ".L" : ".R";
        // Arms up and waving, the two out of step.
        clip.Rotation(
            "UpperArm" + suffix,
            [&, side](float t) {
                // Half a turn of phase sets the arms against each other: when the left is raised
                // to 155 degrees, the right is at 125.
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

ClipWriter DanceTwist() {
    // The twist: the hips swivel one way each beat and back the next, the knees dip on the beat, the
    // shoulders turn against the hips and the bent arms pump with them.
    const float length = 2;
    const int keys = 33;
    const float beat = kTau / 0.5f;
    const float swivel = kTau / 1.0f;  // there and back over two beats
    auto dip = [&](float t) { return 0.5f - 0.5f * std::cos(beat * t); };
    auto yaw = [&](float t) { return 28 * std::sin(swivel * t); };
    ClipWriter clip(length, true);
    // The 11 is half of the 22 given to Crouch as the knee; change the two together or the feet
    // leave the floor.
    clip.Position(
        "Hips",
        [&](float t) { return Vector3(0, HumanoidRig::HipsHeight - HipsDropForSwing(11 * dip(t)), 0); },
        keys);
    clip.Rotation(
        "Hips", [&](float t) { return Vector3(0, yaw(t), 3 * std::sin(swivel * t + 1)); }, keys);
    // The feet keep pointing ahead: the thighs turn back against the hips.
    Crouch(
        clip, [&](float t) { return Vector3(22 * dip(t), 0, -0.85f * yaw(t)); }, keys);
    // At full yaw, -44.8 against the hips' 28 leaves the shoulders near -17; the head's 14 then
    // brings the face to about -3, close to straight ahead.
    Torso(
        clip, [&](float t) { return Vector3(6 + 3 * dip(t), -1.6f * yaw(t), 0); }, keys);
    HeadTurn(
        clip,
        [&](float t) {
            return Vector3(-4 + 7 * std::sin(beat * t), 0.5f * yaw(t), 5 * std::sin(swivel * t));
        },
        keys);
    for (float side : {1.0f, -1.0f}) {
        const std::string suffix = side > 0 ? ".L" : ".R";
        clip.Rotation(
            "UpperArm" + suffix,
            [&, side](float t) { return Vector3(-20 + side * 25 * std::sin(swivel * t), 0, -side * 28); },
            keys);
        clip.Rotation(
            "LowerArm" + suffix, [&](float t) { return Vector3(-95 + 10 * std::sin(beat * t), 0, 0); }, keys);
        clip.Rotation(
            "Hand" + suffix, [&](float) { return Vector3(0, 0, 0); }, keys);
    }
    return clip;
}

ClipWriter Stumble() {
    // A trip forward: the body pitches over, the right leg catches it, the arms fly out, and he comes back
    // up into his walking stance. The root lurches ahead and a little aside, and stops.
    ClipWriter clip(1.2f, false);
    // Every list must hold six values, one per time; the third, at 0.35 seconds, is the deepest
    // point of the trip. Passing zero beside braced lists selects the vector overload.
    const Poses at({0, 0.15f, 0.35f, 0.6f, 0.9f, 1.2f});
    const auto zero = at.Zero();
    const float h = HumanoidRig::HipsHeight;
    clip.RootPositionKeys(
        at({0, 0.02f, 0.06f, 0.05f, 0.03f, 0.02f}, zero, {0, 0.2f, 0.52f, 0.72f, 0.82f, 0.84f}));
    clip.PositionKeys("Hips", at(zero, {h, h - 0.02f, h - 0.07f, h - 0.05f, h - 0.01f, h},
                                 {0, 0.02f, 0.05f, 0.04f, 0.01f, 0}));
    // The bone channels of this clip, Hips position included, return to their first values, so
    // just the root path (0.84 ahead, 0.02 aside) is left over at the end.
    clip.RotationKeys("Hips", at({0, 5, 12, 6, 2, 0}, zero, {0, -3, -6, -2, 0, 0}));
    TorsoKeys(clip, at({3, 18, 35, 20, 8, 3}, zero, {0, 4, 8, 3, 0, 0}));
    HeadTurnKeys(clip, at({-2, -15, -20, -5, 0, -2}, zero, {0, 5, 10, 4, 0, 0}));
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
    const Poses at({0, 0.2f, 0.45f, 0.7f, 1.0f});
    const auto zero = at.Zero();
    const float h = HumanoidRig::HipsHeight;
    // The first two heights follow the rig's hip height, the last three are fixed numbers, so a
    // change of HipsHeight moves just the start. The backward travel is in the Hips; the root gets
    // no keys.
    clip.PositionKeys("Hips",
                      at(zero, {h, h - 0.1f, 0.5f, 0.24f, 0.15f}, {0, -0.05f, -0.18f, -0.3f, -0.34f}));
    clip.RotationKeys("Hips", at({0, -10, -35, -70, -85}, zero, {0, 4, 8, 5, 3}));
    TorsoKeys(clip, at({3, 10, 15, 10, 5}, zero, zero));
    HeadTurnKeys(clip, at({0, 15, 25, 25, 20}, zero, {0, -5, -8, -6, -4}));
    // Angles add down the chain: at the end, -85 from the Hips and -50 here put the left thigh 135
    // degrees from hanging, 45 above level, and the shin's 75 brings it back to 60, sloping down
    // toward the floor.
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
