/*
 * Implements the longer scalar helpers and the damped followers. The angle functions rest on
 * DeltaAngle, which rests on Repeat: the target becomes current plus the shortest difference, and
 * plain scalar maths does the rest. The SmoothDamp forms keep no state of their own; the caller
 * must pass the same velocity variable back on every step.
 */
#include "engine/core/Mathf.h"

#include <algorithm>

namespace engine {
namespace {

// Shared body of the vector SmoothDamp forms; V offers operator[] over N float components.
template <class V, int N>
V SmoothDampVector(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Polynomial approximation of exp(-x): smoothTime 0.5 and deltaTime 0.25 give omega 4, x 1 and
    // e = 1 / 2.715, about 0.368.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    V change;
    float changeSqr = 0;
    for (int i = 0; i < N; ++i) {
        change[i] = current[i] - target[i];
        changeSqr += change[i] * change[i];
    }
    const float maxChange = maxSpeed * smoothTime;
    // Shortening the whole vector keeps its direction, which clamping each component would not;
    // with an infinite maxSpeed the test fails and nothing is limited.
    if (changeSqr > maxChange * maxChange) {
        const float length = std::sqrt(changeSqr);
        for (int i = 0; i < N; ++i) change[i] = change[i] / length * maxChange;
    }

    V output;
    float overshoot = 0;
    for (int i = 0; i < N; ++i) {
        const float goal = current[i] - change[i];
        const float temp = (velocity[i] + omega * change[i]) * deltaTime;
        velocity[i] = (velocity[i] - omega * temp) * e;
        output[i] = goal + (change[i] + temp) * e;
        // Sums to a dot product that is positive once output lies beyond target as seen from
        // current, whatever the direction of travel.
        overshoot += (target[i] - current[i]) * (output[i] - target[i]);
    }
    if (overshoot > 0) {
        output = target;
        velocity = V();
    }
    return output;
}

}  // namespace

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // From 350 to 10 the delta is 20: a maxDelta of 30 returns 10 as given, while 5 goes on to
    // return 355.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::Repeat(float t, float length) {
    // For -90 and 360 the floor is -1, giving 270. Rounding can turn a tiny negative t into length
    // itself, so the upper end is possible.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

std::size_t Mathf::RepeatIndex(long long value, std::size_t count) {
    const long long n = static_cast<long long>(count);
    const long long r = value % n;
    // The remainder keeps the sign of value: -7 % 5 is -2, which becomes 3.
    return static_cast<std::size_t>(r < 0 ? r + n : r);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 gives 3 - |4 - 3| = 2, on the way back down.
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

bool Mathf::Approximately(float a, float b) {
    // The comparison is strict, so the floor is what makes two zeros equal.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = goal + (change + temp) * e;
    // The clamp may have moved the goal, so overshoot is judged against the target the caller asked for.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // Going from 350 to 10 aims at 370, so the result can pass 360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Mathf::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                          float maxSpeed, float deltaTime) {
    return SmoothDampVector<Vector3, 3>(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector2 Mathf::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                          float maxSpeed, float deltaTime) {
    return SmoothDampVector<Vector2, 2>(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::Round(float f) {
    const float r = std::round(f);  // halves away from zero
    // A tie halved ends in .25 or .75, so std::round meets no second tie: 4.5 becomes 2 *
    // round(2.25) = 4.
    if (std::fabs(f - std::trunc(f)) == 0.5f) return 2.0f * std::round(f * 0.5f);
    return r;
}

}  // namespace engine
