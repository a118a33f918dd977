/*
 * Shared maths for animation clips, with angles in degrees. Torso and HeadTurn split one bend over
 * two neighbouring bones through Bend, and their key versions do so through BendKeys. WeightShift
 * writes a looping sway of the hips with legs that counter it, and Poses turns separate x, y and z
 * lists into timed keys.
 */
#include "tools/clips/ClipShapes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/anim/HumanoidRig.h"

namespace tipsy::clips {

using engine::HumanoidRig;
using engine::Mathf;
using engine::Vector3;

float Sin(float deg) {
    return std::sin(deg * Mathf::Deg2Rad);
}
float Cos(float deg) {
    return std::cos(deg * Mathf::Deg2Rad);
}
// The clamp keeps a ratio slightly beyond 1 from giving NaN; anything past the range gives 90 or
// -90.
float Asin(float v) {
    return std::asin(std::clamp(v, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
// Squaring makes the curve leave zero without a kink. There is no upper limit: 2 gives 4.
float Smooth(float v) {
    return v > 0 ? v * v : 0;
}
// Flat at both ends: 0.25 gives 0.156, 0.5 gives 0.5.
float SmoothStep(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v * v * (3 - 2 * v);
}

// A straight leg swung by `deg` reaches down only its cosine, so at 60 degrees the hips drop by
// half a leg.
float HipsDropForSwing(float deg) {
    return HumanoidRig::LegLength * (1 - Cos(deg));
}

float LegRoll(float roll, float shiftX, float footX) {
    // A positive roll swings the foot towards +X; the thigh first undoes the hips' own roll.
    return -roll - Asin((shiftX - footX) / HumanoidRig::LegLength);
}

// The two shares add up to the whole bend: with 0.4, 10 degrees become 4 and 6. The lambdas
// capture by reference, so the curves must be sampled before Rotation returns.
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
void TorsoKeys(ClipWriter& clip, const Keys& keys) {
    BendKeys(clip, "Spine", "Chest", kSpineShare, keys);
}
void HeadTurnKeys(ClipWriter& clip, const Keys& keys) {
    BendKeys(clip, "Neck", "Head", kNeckShare, keys);
}

void WeightShift(ClipWriter& clip, float length, float shift, float roll, float turn, int keys) {
    // One full sine over the clip, so the last pose meets the first.
    const float w = kTau / length;
    auto x = [=](float t) { return shift * std::sin(w * t); };
    auto r = [=](float t) { return roll * std::sin(w * t); };
    // The hips are 0.008 lower in the middle of the sway and at full height at each side, twice
    // per loop.
    clip.Position(
        "Hips",
        [&](float t) {
            return Vector3(x(t), HumanoidRig::HipsHeight - 0.004f * (1 + std::cos(2 * w * t)), 0);
        },
        keys);
    // The turn runs 0.7 radians, about a ninth of the loop, ahead of the roll.
    clip.Rotation(
        "Hips", [&](float t) { return Vector3(0, turn * std::sin(w * t + 0.7f), r(t)); }, keys);
    // Thigh, knee and foot pitch by -2, 4 and -2, which add up to 0; the foot's roll likewise
    // cancels the hips' and thigh's, keeping the sole level.
    for (const char* suffix : {".L", ".R"}) {
        const std::string s = suffix;
        clip.Rotation(
            "UpperLeg" + s, [&](float t) { return Vector3(-2, 0, LegRoll(r(t), x(t))); }, keys);
        clip.Rotation(
            "LowerLeg" + s, [](float) { return Vector3(4, 0, 0); }, keys);
        clip.Rotation(
            "Foot" + s, [&](float t) { return Vector3(-2, 0, -(r(t) + LegRoll(r(t), x(t)))); }, keys);
    }
}

Keys Poses::operator()(std::initializer_list<float> xs, std::initializer_list<float> ys,
                       std::initializer_list<float> zs) const {
    return (*this)(std::vector<float>(xs), std::vector<float>(ys), std::vector<float>(zs));
}

// Value i of each list belongs to time i; a list of another length throws.
Keys Poses::operator()(const std::vector<float>& xs, const std::vector<float>& ys,
                       const std::vector<float>& zs) const {
    if (xs.size() != times.size() || ys.size() != times.size() || zs.size() != times.size())
        throw std::logic_error("a pose list is not as long as its " + std::to_string(times.size()) +
                               " times");
    Keys k;
    for (size_t i = 0; i < times.size(); ++i) k.emplace_back(times[i], Vector3(xs[i], ys[i], zs[i]));
    return k;
}

}  // namespace tipsy::clips
