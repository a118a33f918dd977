#include "engine/core/Mathf.h"

#include <gtest/gtest.h>

#include <climits>

namespace engine {
namespace {

constexpr float kInf = Mathf::Infinity;

struct AngleCase {
    float a, b, expected;
};

TEST(MathfTest, RepeatWrapsIntoLengthIncludingNegatives) {
    const AngleCase cases[] = {
        {5, 3, 2}, {-1, 3, 2}, {3, 3, 0}, {-3, 3, 0}, {7.5f, 2.5f, 0}, {-370, 360, 350}, {0.25f, 1, 0.25f},
    };
    for (const AngleCase& c : cases)
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.a, c.b), c.expected) << c.a << " % " << c.b;
    // A tiny negative rounds up to the length itself; the clamp keeps it inside [0, length].
    const float nearZero = Mathf::Repeat(-1e-8f, 360.0f);
    EXPECT_GE(nearZero, 0.0f);
    EXPECT_LE(nearZero, 360.0f);
}

TEST(MathfTest, RepeatIndexWrapsAnyIntegerIntoTheList) {
    struct Case {
        long long value;
        std::size_t count, expected;
    };
    // 16777217 and 805306691 are numbers a float rounds to a neighbour.
    const Case cases[] = {{0, 4, 0},         {5, 4, 1},          {-1, 4, 3},         {16777217, 4, 1},
                          {805306691, 4, 3}, {LLONG_MAX, 10, 7}, {LLONG_MIN, 10, 2}, {-7, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Mathf::RepeatIndex(c.value, c.count), c.expected) << c.value << " % " << c.count;
}

TEST(MathfTest, DeltaAngleIsShortestSignedDifferenceWithHalfTurnPositive) {
    const AngleCase cases[] = {
        {0, 180, 180}, {0, -180, 180}, {180, 0, 180},  {90, -90, 180}, {10, 350, -20}, {350, 10, 20},
        {0, 540, 180}, {0, 181, -179}, {0, -181, 179}, {720, 0, 0},    {-45, 45, 90},  {45, -45, -90},
    };
    for (const AngleCase& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.expected)
            << "DeltaAngle(" << c.a << ", " << c.b << ")";
    }
}

TEST(MathfTest, PingPongBouncesBetweenZeroAndLength) {
    const AngleCase cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2},  {3, 2, 1},
                               {4, 2, 0}, {5, 2, 1}, {-1, 2, 1}, {6.5f, 2, 1.5f}};
    for (const AngleCase& c : cases) EXPECT_FLOAT_EQ(Mathf::PingPong(c.a, c.b), c.expected) << c.a;
}

TEST(MathfTest, ApproximatelyUsesRelativeToleranceWithDenormalFloor) {
    struct Case {
        float a, b;
        bool equal;
    };
    const Case cases[] = {
        {1, 1, true},
        {1, 1.0000001f, true},
        {1, 1.00001f, false},
        {0, 1e-45f, true},
        {0, 1e-40f, false},
        {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2.0f, false},
        {-1, 1, false},
        {-1e-3f, -1.0000005e-3f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " ~ " << c.b;
}

TEST(MathfTest, InterpolationAndAngleHelpers) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 9), 1);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 2, 3), 2);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(Mathf::Sign(0), 1);
    EXPECT_FLOAT_EQ(Mathf::Sign(-0.5f), -1);
}

TEST(MathfTest, RoundSendsHalvesToEvenNeighbour) {
    const AngleCase cases[] = {{0.5f, 0, 0},   {1.5f, 0, 2}, {2.5f, 0, 2}, {3.5f, 0, 4},  {-2.5f, 0, -2},
                               {-1.5f, 0, -2}, {2.4f, 0, 2}, {2.6f, 0, 3}, {-2.6f, 0, -3}};
    for (const AngleCase& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Round(c.a), c.expected) << c.a;
        EXPECT_EQ(Mathf::RoundToInt(c.a), static_cast<int>(c.expected)) << c.a;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(MathfTest, SmoothDampStepMatchesHandComputation) {
    // smoothTime 1, dt 0.1: omega 2, x 0.2, e = 1 / (1 + 0.2 + 0.0192 + 0.00188) = 0.8189472;
    // change -10, temp -2, velocity 4e, output 10 - 12e.
    float velocity = 0;
    const float out = Mathf::SmoothDamp(0, 10, velocity, 1, kInf, 0.1f);
    EXPECT_NEAR(out, 0.1726341f, 1e-5f);
    EXPECT_NEAR(velocity, 3.2757886f, 1e-5f);

    // A second step carries the velocity: temp = (v + 2 * change) * dt.
    const float e = 0.8189472f;
    const float change = out - 10, temp = (velocity + 2 * change) * 0.1f;
    const float expectedVelocity = (velocity - 2 * temp) * e;
    const float expected = 10 + (change + temp) * e;
    const float out2 = Mathf::SmoothDamp(out, 10, velocity, 1, kInf, 0.1f);
    EXPECT_NEAR(out2, expected, 1e-5f);
    EXPECT_NEAR(velocity, expectedVelocity, 1e-5f);
}

TEST(MathfTest, SmoothDampMaxSpeedClampsTheChange) {
    // With maxSpeed 10 and smoothTime 1 the change is cut to 10, so the step equals one towards a target 10
    // away.
    float clampedVelocity = 0, nearVelocity = 0;
    const float clamped = Mathf::SmoothDamp(0, 100, clampedVelocity, 1, 10, 0.1f);
    const float near = Mathf::SmoothDamp(0, 10, nearVelocity, 1, kInf, 0.1f);
    EXPECT_FLOAT_EQ(clamped, near);
    EXPECT_FLOAT_EQ(clampedVelocity, nearVelocity);
    float downVelocity = 0;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(0, -100, downVelocity, 1, 10, 0.1f), -near);
}

TEST(MathfTest, SmoothDampNeverOvershootsTheTarget) {
    struct Case {
        float current, target, velocity;
        bool snaps;
    };
    const Case cases[] = {
        {9.99f, 10, 5, true},    // would pass the target from below
        {10.01f, 10, -5, true},  // would pass it from above
        {5, 5, -3, true},        // target at current and output below it
        {5, 5, 3, false},        // target at current but output above it: the rule only snaps at or below
        {0, 10, 0, false},       // ordinary approach
    };
    for (const Case& c : cases) {
        float velocity = c.velocity;
        const float out = Mathf::SmoothDamp(c.current, c.target, velocity, 0.1f, kInf, 0.1f);
        if (c.snaps) {
            EXPECT_EQ(out, c.target) << c.current << " -> " << c.target;
            EXPECT_EQ(velocity, 0.0f) << c.current << " -> " << c.target;
        } else {
            EXPECT_NE(out, c.target) << c.current << " -> " << c.target;
            EXPECT_NE(velocity, 0.0f) << c.current << " -> " << c.target;
        }
    }
    // The smallest smooth time is 0.0001, so a zero time arrives almost at once and never divides by zero.
    float velocity = 0;
    EXPECT_NEAR(Mathf::SmoothDamp(0, 1, velocity, 0, kInf, 0.1f), 1.0f, 1e-5f);
    EXPECT_TRUE(std::isfinite(velocity));
}

TEST(MathfTest, SmoothDampVectorClampsChangeLengthNotComponents) {
    // Change (30, 40) has length 50; maxSpeed 10 * smoothTime 1 cuts it to (6, 8), so each axis moves like
    // the scalar form towards 6 and 8. A per-axis clamp would have used 10 and 10.
    Vector3 velocity;
    const Vector3 out = Mathf::SmoothDamp(Vector3::zero(), Vector3(30, 40, 0), velocity, 1, 10, 0.1f);
    float vx = 0, vy = 0;
    const float x = Mathf::SmoothDamp(0, 6, vx, 1, kInf, 0.1f);
    const float y = Mathf::SmoothDamp(0, 8, vy, 1, kInf, 0.1f);
    EXPECT_NEAR(out.x, x, 1e-5f);
    EXPECT_NEAR(out.y, y, 1e-5f);
    EXPECT_EQ(out.z, 0.0f);
    EXPECT_NEAR(velocity.x, vx, 1e-5f);
    EXPECT_NEAR(velocity.y, vy, 1e-5f);

    Vector2 velocity2;
    const Vector2 out2 = Mathf::SmoothDamp(Vector2(0, 0), Vector2(30, 40), velocity2, 1, 10, 0.1f);
    EXPECT_NEAR(out2.x, x, 1e-5f);
    EXPECT_NEAR(out2.y, y, 1e-5f);
}

TEST(MathfTest, SmoothDampVectorTestsOvershootOnceWithDotProduct) {
    // Y alone passes its target, but the motion as a whole is still short of it: no snap.
    Vector3 velocity(0, 50, 0);
    const Vector3 target(10, 0.001f, 0);
    Vector3 out = Mathf::SmoothDamp(Vector3::zero(), target, velocity, 1, kInf, 0.1f);
    EXPECT_GT(out.y, target.y);
    EXPECT_LT(out.x, target.x);
    EXPECT_NE(velocity, Vector3::zero());

    // Both axes pass the target: the whole result snaps onto it.
    velocity = Vector3(50, 50, 0);
    out = Mathf::SmoothDamp(Vector3(9.99f, 9.99f, 0), Vector3(10, 10, 0), velocity, 0.1f, kInf, 0.1f);
    EXPECT_EQ(out.x, 10.0f);
    EXPECT_EQ(out.y, 10.0f);
    EXPECT_EQ(velocity, Vector3::zero());
}

TEST(MathfTest, SmoothDampAngleGoesShortWayAndIsNotWrapped) {
    float angleVelocity = 0, plainVelocity = 0;
    const float angle = Mathf::SmoothDampAngle(350, 10, angleVelocity, 0.3f, kInf, 0.1f);
    const float plain = Mathf::SmoothDamp(350, 370, plainVelocity, 0.3f, kInf, 0.1f);
    EXPECT_FLOAT_EQ(angle, plain);
    EXPECT_FLOAT_EQ(angleVelocity, plainVelocity);
    EXPECT_GT(angle, 350.0f);

    float current = 350, velocity = 0;
    for (int i = 0; i < 200; ++i) current = Mathf::SmoothDampAngle(current, 10, velocity, 0.1f, kInf, 0.05f);
    EXPECT_NEAR(current, 370.0f, 1e-3f);  // settles past 360, not at 10

    velocity = 0;
    EXPECT_LT(Mathf::SmoothDampAngle(10, 350, velocity, 0.3f, kInf, 0.1f), 10.0f);
}

}  // namespace
}  // namespace engine
