// A float curve over time made of keys joined by cubic Hermite segments, with wrap modes before the first key
// and after the last. Tuning values (speed over distance, fade over time) are authored as these curves.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The numeric codes are the ones stored in curve files, so they must not change. Clamp is another name for
// Once; ClampForever, Once and Default all hold the end value.
enum class WrapMode {
    Default = 0,
    Once = 1,
    Clamp = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};

// "Default", "Once", "Loop", "PingPong" or "ClampForever" (Clamp reads as "Once").
std::string_view WrapModeName(WrapMode mode);
// The names above, plus "Clamp". On an unknown name returns nothing and writes the reason to *error, or logs
// it when error is null.
std::optional<WrapMode> ParseWrapMode(std::string_view name, std::string* error = nullptr);

struct Keyframe {
    static constexpr float DefaultWeight = 1.0f / 3.0f;

    float time = 0;
    float value = 0;
    // Slopes in value per unit of time; an infinite tangent on either side of a segment makes it a step.
    float inTangent = 0;
    float outTangent = 0;
    // Stored for curve files; evaluation is not weighted.
    float inWeight = DefaultWeight;
    float outWeight = DefaultWeight;
    int weightedMode = 0;
    int tangentMode = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; of keys that share a time only the first is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line; a single key when the times are equal.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: slow out, fast in the middle, slow in.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 with no keys, the key's value with one; otherwise wraps t outside the keys' range first.
    float Evaluate(float time) const;

    // Index of the new key, or -1 (logged) when a key already sits at that time or the time is not finite.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces the key at index and returns where it landed after sorting. When another key already sits at
    // key.time, the moved key keeps its old time. -1 (logged) for a bad index.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    void SetKeys(std::vector<Keyframe> keys);
    const std::vector<Keyframe>& keys() const { return keyframes; }
    int length() const { return static_cast<int>(keyframes.size()); }
    // A copy of the key; out of range is logged and gives a default key.
    Keyframe operator[](int index) const;

    WrapMode preWrapMode = WrapMode::ClampForever;
    WrapMode postWrapMode = WrapMode::ClampForever;

private:
    bool CheckIndex(int index, const char* where) const;
    float WrapTime(float time) const;
    float EvaluateInRange(float time) const;

    std::vector<Keyframe> keyframes;
};

}  // namespace engine
