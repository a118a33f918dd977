// CurveMinMax: a draw lies between the two curves at the given time, ends included, in either order.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "framework/utils/CurveMinMax.h"

using namespace engine;
using Classes::Core::Utils::CurveMinMax;

TEST(CurveMinMax, DrawsSpanTheRangeBetweenTheCurvesAtThatTime) {
    Random::InitState(7);
    CurveMinMax range;
    range.Min = AnimationCurve::Linear(0, 0, 1, 10);   // 5 at t = 0.5
    range.Max = AnimationCurve::Linear(0, 20, 1, 10);  // 15 at t = 0.5, 10 at t = 1
    struct Case {
        float t, low, high;
    };
    for (Case c : {Case{0.5f, 5, 15}, Case{0, 0, 20}, Case{1, 10, 10}}) {
        float lowest = 1e9f, highest = -1e9f;
        for (int i = 0; i < 2000; ++i) {
            const float v = range.Evaluate(c.t);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        EXPECT_GE(lowest, c.low - 1e-4f) << c.t;
        EXPECT_LE(highest, c.high + 1e-4f) << c.t;
        // 2000 uniform draws come within 1% of both ends.
        EXPECT_LT(lowest, c.low + (c.high - c.low) * 0.01f + 1e-4f) << c.t;
        EXPECT_GT(highest, c.high - (c.high - c.low) * 0.01f - 1e-4f) << c.t;
    }
}

TEST(CurveMinMax, CurvesGivenTheWrongWayRoundStillBoundTheDraw) {
    Random::InitState(3);
    CurveMinMax range;
    range.Min = AnimationCurve::Constant(0, 1, 8);
    range.Max = AnimationCurve::Constant(0, 1, 2);
    for (int i = 0; i < 200; ++i) {
        const float v = range.Evaluate(0.3f);
        EXPECT_GE(v, 2);
        EXPECT_LE(v, 8);
    }
}
