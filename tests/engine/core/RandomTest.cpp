/*
 * Checks a process-wide random generator for repeatable sequences, range limits and the shape of
 * its geometric draws. Every draw advances one shared state, so results depend on the order of
 * calls, and the fixture seeds it before each test. That fixed seed also makes the statistical
 * checks give the same outcome on each run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::vector<float> Draw(int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) out.push_back(Random::value());
    return out;
}

class RandomTest : public testing::Test {
protected:
    void SetUp() override { Random::InitState(12345); }
};

TEST_F(RandomTest, SameSeedSameSequenceAndStateReplays) {
    const std::vector<float> first = Draw(50);
    Random::InitState(12345);
    EXPECT_EQ(Draw(50), first);
    Random::InitState(12346);
    EXPECT_NE(Draw(50), first);

    // The state is saved partway through a sequence, and the replay must make the same calls in
    // the same order, because the integer and float draws consume the same state.
    const Random::State saved = Random::GetState();
    const int a = Random::Range(0, 1000);
    const float b = Random::Range(-5.0f, 5.0f);
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(0, 1000), a);
    EXPECT_EQ(Random::Range(-5.0f, 5.0f), b);
}

TEST_F(RandomTest, IntRangeExcludesMaxAndReachesEveryValue) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    // The range -3..3 holds seven integers, so this count together with the bounds above proves
    // that each one occurs.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // The full int span does not overflow.
    for (int i = 0; i < 100; ++i) EXPECT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

// The first argument stays inclusive and the second exclusive even when reversed, so Range(5, 2)
// can give 5 but not 2.
TEST_F(RandomTest, ReversedIntRangeRunsFromMaxExclusiveToMinInclusive) {
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(Random::Range(5, 2));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
}

TEST_F(RandomTest, FloatDrawsStayWithinInclusiveBounds) {
    // Starting at the opposite ends lets the first draw replace both values. The later checks then
    // show that the draws come close to 0 and to 1.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float r = Random::Range(-2.5f, 7.25f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 7.25f);
        const float reversed = Random::Range(3.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(Random::Range(0.3f, 0.3f), 0.3f);
}

TEST_F(RandomTest, GeometricDraws) {
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
        const Quaternion q = Random::rotation();
        // The dot product of a quaternion with itself is its squared length, so 1 means a valid
        // rotation.
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // Points spread over the whole disc, not just a quadrant.
    int quadrants[4] = {};
    for (int i = 0; i < 400; ++i) {
        const Vector2 p = Random::insideUnitCircle();
        // The sign of x adds 1 and the sign of y adds 2, giving an index from 0 to 3. An even
        // spread would put about 100 of the 400 points in each quadrant, and the limit of 60
        // leaves room for chance.
        ++quadrants[(p.x >= 0 ? 1 : 0) + (p.y >= 0 ? 2 : 0)];
    }
    for (int q : quadrants) EXPECT_GT(q, 60);
}

TEST_F(RandomTest, AllZeroStateIsRefused) {
    LogCapture capture;
    Random::SetState(Random::State{});
    EXPECT_TRUE(capture.Contains("Random.SetState: the all-zero state is not valid"));
    // The refused state must not be stored, and the generator has to keep producing changing
    // values afterwards.
    EXPECT_NE(Random::GetState(), Random::State{});
    const float a = Random::value(), b = Random::value();
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace engine
