// The engine's shared random generator (xorshift128): one deterministic sequence for the whole game, reseeded
// with InitState. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {

class Random {
public:
    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        bool operator==(const State&) const = default;
    };

    // The same seed always gives the same sequence. The generator starts as if seeded with 0.
    static void InitState(int seed);
    static State GetState();
    // An all-zero state would repeat zeros for ever, so it is logged and replaced by the seed-0 state.
    static void SetState(State state);

    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform in [minInclusive, maxExclusive). With max < min the range runs the other way, (max, min];
    // with max == min, min.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform between the two bounds, both included, in either order.
    static float Range(float minInclusive, float maxInclusive);

    static Vector2 insideUnitCircle();  // length <= 1
    static Vector3 insideUnitSphere();  // length <= 1
    static Vector3 onUnitSphere();      // length 1
    static Quaternion rotation();       // uniform over all rotations

private:
    static std::uint32_t NextUInt();
};

}  // namespace engine
