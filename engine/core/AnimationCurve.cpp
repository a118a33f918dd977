/*
 * Evaluates a curve through keyframes kept in strictly increasing time order. AddKey guards that
 * order, and SetKeys and MoveKey insert through it, so the binary searches work and no segment has
 * zero length. Evaluate first brings the time into the range of the keys by the wrap mode, then
 * blends the two keys around it. Bad keys and indexes are logged and answered with -1 or a default
 * key.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"

namespace engine {
namespace {

struct WrapModeEntry {
    WrapMode Mode;
    std::string_view Name;
};

// Clamp shares Once's code, so it is only accepted when reading and never written.
constexpr WrapModeEntry kWrapModes[] = {
    {WrapMode::Default, "Default"},
    {WrapMode::Once, "Once"},
    {WrapMode::Loop, "Loop"},
    {WrapMode::PingPong, "PingPong"},
    {WrapMode::ClampForever, "ClampForever"},
    {WrapMode::Clamp, "Clamp"},
};

}  // namespace

// The first match wins, so Clamp comes out as "Once". A value outside the table gives "Default".
std::string_view WrapModeName(WrapMode mode) {
    for (const WrapModeEntry& e : kWrapModes) {
        if (e.Mode == mode) return e.Name;
    }
    return "Default";
}

// Names must match exactly, including case: "loop" is refused. The message goes to `error` when
// the caller passes one and to the log otherwise.
std::optional<WrapMode> ParseWrapMode(std::string_view name, std::string* error) {
    for (const WrapModeEntry& e : kWrapModes) {
        if (e.Name == name) return e.Mode;
    }
    const std::string message = "expected one of Default, Once, Clamp, Loop, PingPong, ClampForever, got \"" +
                                std::string(name) + "\"";
    if (error) {
        *error = message;
    } else {
        Log::Error("ParseWrapMode: " + message);
    }
    return std::nullopt;
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

// Both inner tangents equal the slope, which makes the cubic a straight line. Equal times give a
// single key, avoiding a division by zero and a duplicate that AddKey would refuse.
AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

// Flat tangents at both ends make the curve start and stop gently: going from 0 to 1, a quarter of
// the way in time gives 0.15625 and the middle gives 0.5.
AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, 0), Keyframe(timeEnd, valueEnd, 0, 0)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, value)});
    return AnimationCurve({Keyframe(timeStart, value, 0, 0), Keyframe(timeEnd, value, 0, 0)});
}

float AnimationCurve::Evaluate(float time) const {
    if (keyframes.empty()) return 0.0f;
    // One key has no segment and no span to wrap over, and NaN cannot be ordered against the keys.
    if (keyframes.size() == 1 || std::isnan(time)) return keyframes.front().value;
    return EvaluateInRange(WrapTime(time));
}

float AnimationCurve::WrapTime(float time) const {
    const float start = keyframes.front().time;
    const float end = keyframes.back().time;
    // The end time itself is returned unchanged, so a looping curve still reaches its last value
    // there.
    if (time >= start && time <= end) return time;
    const WrapMode mode = time < start ? preWrapMode : postWrapMode;
    switch (mode) {
        case WrapMode::Loop:
            // The wrapping works from 0, so the start is taken off and added back: with keys from
            // 1 to 3, time 6 passes 5 and a span of 2.
            return start + Mathf::Repeat(time - start, end - start);
        case WrapMode::PingPong:
            return start + Mathf::PingPong(time - start, end - start);
        default:
            return std::clamp(time, start, end);
    }
}

float AnimationCurve::EvaluateInRange(float time) const {
    // The segment [left, right] holding time; right is the first key strictly after it.
    auto after = std::upper_bound(keyframes.begin(), keyframes.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    // Reached when the time equals the last key's, as no key lies strictly after it.
    if (after == keyframes.end()) return keyframes.back().value;
    if (after == keyframes.begin()) return keyframes.front().value;
    const Keyframe& left = *(after - 1);
    const Keyframe& right = *after;

    // An infinite tangent makes a step: the left value holds until the right key's time, where the
    // search moves on to the next segment. The formula below would not give a finite result.
    if (std::isinf(left.outTangent) || std::isinf(right.inTangent)) return left.value;

    // Cubic Hermite blend. Tangents are slopes per unit of time, so they are scaled by dt to suit
    // s, which runs from 0 to 1. For keys (0, 0) and (2, 10) with slope 5, time 0.5 gives s =
    // 0.25, m0 = m1 = 10 and the value 2.5.
    const float dt = right.time - left.time;
    const float s = (time - left.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float m0 = left.outTangent * dt;
    const float m1 = right.inTangent * dt;
    return (2 * s3 - 3 * s2 + 1) * left.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * right.value +
           (s3 - s2) * m1;
}

int AnimationCurve::AddKey(float time, float value) {
    return AddKey(Keyframe(time, value));
}

// Returns the new key's index, or -1 if it is refused. With keys at 0, 1 and 3, adding one at 2
// gives index 2, and the key at 3 moves up to index 3.
int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) {
        Log::Error("AnimationCurve.AddKey: key time " + std::to_string(key.time) + " is not a finite number");
        return -1;
    }
    auto at = std::lower_bound(keyframes.begin(), keyframes.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keyframes.end() && at->time == key.time) {
        Log::Error("AnimationCurve.AddKey: a key already exists at time " + std::to_string(key.time));
        return -1;
    }
    // Taken before the insertion, which may invalidate the iterator.
    const auto index = at - keyframes.begin();
    keyframes.insert(at, key);
    return static_cast<int>(index);
}

// Moving can change the index: with keys at 0, 1 and 2, moving the first to 1.5 returns 1.
int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (!CheckIndex(index, "MoveKey")) return -1;
    Keyframe moved = key;
    const bool taken = std::any_of(keyframes.begin(), keyframes.end(), [&](const Keyframe& k) {
        return &k != &keyframes[index] && k.time == key.time;
    });
    // A time that is taken or not finite is replaced by the old one, while the value and tangents
    // still change. AddKey therefore cannot refuse the key after the old one has been erased.
    if (taken || !std::isfinite(key.time)) moved.time = keyframes[index].time;
    keyframes.erase(keyframes.begin() + index);
    return AddKey(moved);
}

void AnimationCurve::RemoveKey(int index) {
    if (!CheckIndex(index, "RemoveKey")) return;
    keyframes.erase(keyframes.begin() + index);
}

// Keys may come in any order. Of two with the same time the first stays, and refused ones are
// logged and left out.
void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keyframes.clear();
    keyframes.reserve(keys.size());
    for (const Keyframe& k : keys) AddKey(k);
}

// Returns a copy, so changing a key needs MoveKey.
Keyframe AnimationCurve::operator[](int index) const {
    if (!CheckIndex(index, "operator[]")) return Keyframe();
    return keyframes[index];
}

bool AnimationCurve::CheckIndex(int index, const char* where) const {
    if (index >= 0 && index < length()) return true;
    Log::Error(std::string("AnimationCurve.") + where + ": key index " + std::to_string(index) +
               " is out of range (the curve has " + std::to_string(length()) + " keys)");
    return false;
}

}  // namespace engine
