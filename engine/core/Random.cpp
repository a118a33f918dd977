#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

Random::State StateFromSeed(int seed) {
    // Each word follows from the previous one by the Mersenne Twister initialisation step, so nearby seeds
    // still give unrelated sequences and no seed yields the all-zero state.
    constexpr std::uint32_t kMix = 1812433253u;
    Random::State s;
    s.s0 = static_cast<std::uint32_t>(seed);
    s.s1 = s.s0 * kMix + 1u;
    s.s2 = s.s1 * kMix + 1u;
    s.s3 = s.s2 * kMix + 1u;
    return s;
}

Random::State& Current() {
    static Random::State state = StateFromSeed(0);
    return state;
}

constexpr float kTwoPi = 6.28318530717958f;

}  // namespace

void Random::InitState(int seed) {
    Current() = StateFromSeed(seed);
}

Random::State Random::GetState() {
    return Current();
}

void Random::SetState(State state) {
    if (state == State{}) {
        Log::Error("Random.SetState: the all-zero state is not valid, reseeding with 0");
        state = StateFromSeed(0);
    }
    Current() = state;
}

std::uint32_t Random::NextUInt() {
    State& s = Current();
    std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

float Random::value() {
    // 23 random bits over 2^23 - 1 reaches both 0 and 1 exactly.
    constexpr std::uint32_t kBits = 0x7FFFFFu;
    return static_cast<float>(NextUInt() & kBits) / static_cast<float>(kBits);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (minInclusive == maxExclusive) return minInclusive;
    const std::int64_t lo = minInclusive, hi = maxExclusive;
    if (lo < hi) return static_cast<int>(lo + NextUInt() % static_cast<std::uint32_t>(hi - lo));
    return static_cast<int>(lo - NextUInt() % static_cast<std::uint32_t>(lo - hi));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    const float r = t * maxInclusive + (1.0f - t) * minInclusive;
    // Rounding in the blend may step a hair past a bound.
    return std::clamp(r, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

Vector2 Random::insideUnitCircle() {
    // Rejection keeps the distribution uniform and every result inside without any rounding slack.
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        const float sqr = p.sqrMagnitude();
        if (sqr > 1e-4f) return p / std::sqrt(sqr);
    }
}

Quaternion Random::rotation() {
    // Shoemake's method: uniform over the unit quaternions.
    const float u1 = value(), u2 = value(), u3 = value();
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion(a * std::sin(kTwoPi * u2), a * std::cos(kTwoPi * u2), b * std::sin(kTwoPi * u3),
                      b * std::cos(kTwoPi * u3))
        .normalized();
}

}  // namespace engine
