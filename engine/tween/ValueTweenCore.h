// A tween of one value reached through a getter and a setter: floats, vectors, colours and rotations (the
// latter along the shortest arc). The factories in Tween and TweenTransform build these; nothing else should.
#pragma once

#include <cmath>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

// How a tweened value type interpolates, offsets and measures. Offsets of rotations are rotations applied
// after the start one.
template <class T>
struct TweenValueTraits {
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Offset(const T& base, const T& change) { return base + change; }
    static T Change(const T& from, const T& to) { return to - from; }
    static T Repeat(const T& change, int times) { return change * static_cast<float>(times); }
    // There is no general body: a type without a specialisation below fails to link.
    static double Distance(const T& a, const T& b);
};

// A full specialisation is an ordinary function, so it needs inline to sit in a header that
// several sources include.
template <>
inline double TweenValueTraits<float>::Distance(const float& a, const float& b) {
    return std::fabs(b - a);
}
template <>
inline double TweenValueTraits<Vector2>::Distance(const Vector2& a, const Vector2& b) {
    return (b - a).magnitude();
}
template <>
inline double TweenValueTraits<Vector3>::Distance(const Vector3& a, const Vector3& b) {
    return (b - a).magnitude();
}
template <>
inline double TweenValueTraits<Vector4>::Distance(const Vector4& a, const Vector4& b) {
    Vector4 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w);
}
template <>
inline double TweenValueTraits<Color>::Distance(const Color& a, const Color& b) {
    return TweenValueTraits<Vector4>::Distance(static_cast<Vector4>(a), static_cast<Vector4>(b));
}

template <>
struct TweenValueTraits<Quaternion> {
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        return Quaternion::SlerpUnclamped(a, b, t);
    }
    static Quaternion Offset(Quaternion base, Quaternion change) { return (base * change).normalized(); }
    // Offset multiplies on the right, so the inverse goes on the left here: from * (inverse(from)
    // * to) gives back to.
    static Quaternion Change(Quaternion from, Quaternion to) { return Quaternion::Inverse(from) * to; }
    static Quaternion Repeat(Quaternion change, int times) {
        // The same turn `times` over: scale the angle about the same axis.
        Quaternion q = change.normalized();
        // q and -q are the same rotation; taking the one with w >= 0 repeats the short way round.
        // A 90 degree turn three times has half = 45 * 3 = 135 degrees, which is a 270 degree
        // turn.
        if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
        float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
        // A turn this small has no usable axis, and dividing by s would blow up.
        if (s < 1e-7f) return Quaternion::identity();
        float half = std::atan2(s, q.w) * static_cast<float>(times);
        float k = std::sin(half) / s;
        return {q.x * k, q.y * k, q.z * k, std::cos(half)};
    }
    static double Distance(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }
};

template <class T>
class ValueTweenCore : public TweenCore {
public:
    using Traits = TweenValueTraits<T>;
    ValueTweenCore(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration)
        : get(std::move(getter)), set(std::move(setter)), endSetting(endValue) {
        Duration = duration;
    }

    // Moves the whole range on by one change: 0 to 10 becomes 10 to 20, and change itself stays
    // 10.
    void AddIncrement() override {
        start = Traits::Offset(start, change);
        end = Traits::Offset(end, change);
    }

protected:
    // Reads the start now, not at construction, so the tween leaves from the value current at this
    // moment. A relative endSetting of 5 from a start of 3 gives end 8 and change 5.
    void Startup() override {
        start = get();
        end = Relative ? Traits::Offset(start, endSetting) : endSetting;
        change = Traits::Change(start, end);
    }
    double Distance() const override { return Traits::Distance(start, end); }
    void Render(int loop, double pos) override {
        // A zero duration counts as complete, which also avoids dividing by zero.
        float t = Duration > 0 ? static_cast<float>(pos / Duration) : 1.0f;
        // Odd yoyo loops run backwards. Time is flipped before easing, so the way back retraces
        // the same curve.
        if (Loop == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
        float e = EaseAt(t);
        if (Loop == LoopType::Incremental && loop > 0) {
            // The shift is worked out from the loop number and start and end stay untouched, so
            // rendering a loop twice adds nothing. For 0 to 10, loop 2 at e = 0.5 sets 25.
            T offset = Traits::Repeat(change, loop);
            set(Traits::Lerp(Traits::Offset(start, offset), Traits::Offset(end, offset), e));
        } else {
            set(Traits::Lerp(start, end, e));
        }
    }
    // Relies on Startup having run; until then start is only a default value.
    void RestoreStart() override { set(start); }

private:
    std::function<T()> get;
    std::function<void(T)> set;
    T endSetting;
    T start{}, end{}, change{};
};

}  // namespace engine::detail
