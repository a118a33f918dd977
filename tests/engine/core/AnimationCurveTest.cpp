/*
 * Checks keyframe curves against values worked out by hand, first between the keys, then outside
 * them, where the wrap modes decide which time is looked up. The later tests cover wrap mode names
 * and the editing of the key list, which stays sorted by time with no two keys at the same time.
 * Keys are written as time, value, in tangent, out tangent, and a segment uses the out tangent of
 * its left key and the in tangent of its right key. Each test builds its own curves, and those
 * that expect complaints hold a LogCapture to count them.
 */
#include "engine/core/AnimationCurve.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"

namespace engine {
namespace {

TEST(AnimationCurveTest, HermiteSegmentMatchesHandComputation) {
    // dt 2, s 0.25: h00 0.84375, h10 0.140625, h01 0.15625, h11 -0.046875; m0 = 2 * 2, m1 = -1 * 2.
    // 0.140625 * 4 + 0.15625 * 4 + 0.046875 * 2 = 1.28125.
    const AnimationCurve c({Keyframe(0, 0, 0, 2), Keyframe(2, 4, -1, 0)});
    // Tangents are slopes per unit of time, so they must be scaled by the segment length of 2.
    // Left unscaled, they would give 0.953125 here.
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1.28125f);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 4);
}

TEST(AnimationCurveTest, ThreeKeysUseTheSegmentAroundTime) {
    const AnimationCurve c({Keyframe(0, 0), Keyframe(1, 10), Keyframe(3, 0, 0, 0)});
    EXPECT_FLOAT_EQ(c.Evaluate(1), 10);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5);  // flat tangents: the midpoint is the mean
    EXPECT_FLOAT_EQ(c.Evaluate(2), 5);
    // Time 1.5 is a quarter of the way through the segment from 1 to 3, so s is 0.25. The right
    // key's value is 0, which leaves only the left key's weight: 10 * 0.84375 = 8.4375.
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 10 * (2 * 0.015625f - 3 * 0.0625f + 1));
}

TEST(AnimationCurveTest, PresetsLinearEaseAndConstant) {
    const AnimationCurve linear = AnimationCurve::Linear(1, 2, 3, 6);
    // The line rises from 2 to 6 over two units of time, and its slope of 2 passes through the
    // origin, so the value is simply twice the time.
    for (float t : {1.0f, 1.3f, 2.0f, 2.9f, 3.0f}) EXPECT_NEAR(linear.Evaluate(t), 2 * t, 1e-5f) << t;
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // A Hermite segment from 0 to 1 with flat ends reduces to 3t^2 - 2t^3, the smoothstep
    // polynomial; at 0.25 both give 0.15625.
    for (float t : {0.1f, 0.25f, 0.5f, 0.8f})
        EXPECT_NEAR(ease.Evaluate(t), Mathf::SmoothStep(0, 1, t), 1e-6f) << t;
    const AnimationCurve flat = AnimationCurve::Constant(0, 5, 3);
    EXPECT_FLOAT_EQ(flat.Evaluate(2.2f), 3);
    // With equal start and end times the slope would divide by zero, and two keys would clash, so
    // a single key remains.
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 6).length(), 1);
}

TEST(AnimationCurveTest, InfiniteTangentMakesAStep) {
    // An infinite tangent on either side of the segment is enough to hold the left value right up
    // to the next key. It needs its own case, since infinity put through the polynomial would not
    // give a usable number.
    const AnimationCurve out({Keyframe(0, 1, 0, Mathf::Infinity), Keyframe(1, 5)});
    const AnimationCurve in({Keyframe(0, 1), Keyframe(1, 5, Mathf::Infinity, 0)});
    for (const AnimationCurve* c : {&out, &in}) {
        EXPECT_FLOAT_EQ(c->Evaluate(0.5f), 1);
        EXPECT_FLOAT_EQ(c->Evaluate(0.999f), 1);
        EXPECT_FLOAT_EQ(c->Evaluate(1), 5);
    }
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
    AnimationCurve c;
    EXPECT_EQ(c.Evaluate(3), 0.0f);
    c.AddKey(2, 7);
    EXPECT_EQ(c.Evaluate(-100), 7.0f);
    EXPECT_EQ(c.Evaluate(100), 7.0f);
}

TEST(AnimationCurveTest, WrapModesOutsideTheKeys) {
    // value = 2 * (t - 1) on [1, 3]; the range starts at 1 so a wrap that forgets the start is caught.
    struct Case {
        WrapMode pre, post;
        float t, expected;
    };
    // The range is 2 long. Loop at 3.5 is 2.5 past the start, wraps to 0.5, and reads time 1.5,
    // giving 1. Loop at 0.5 is -0.5 from the start and must wrap up to 1.5, reading time 2.5,
    // giving 3. PingPong at 3.5 mirrors 2.5 back to 1.5, giving 3, and repeats every 4. The last
    // three cases mix modes to show that each end follows its own.
    const Case cases[] = {
        {WrapMode::ClampForever, WrapMode::ClampForever, 5, 4},
        {WrapMode::ClampForever, WrapMode::ClampForever, -1, 0},
        {WrapMode::Once, WrapMode::Once, 3.5f, 4},
        {WrapMode::Clamp, WrapMode::Default, 0, 0},
        {WrapMode::Default, WrapMode::Default, 9, 4},
        {WrapMode::Loop, WrapMode::Loop, 3.5f, 1},
        {WrapMode::Loop, WrapMode::Loop, 5.5f, 1},
        {WrapMode::Loop, WrapMode::Loop, 0.5f, 3},
        {WrapMode::PingPong, WrapMode::PingPong, 3.5f, 3},
        {WrapMode::PingPong, WrapMode::PingPong, 5.5f, 1},
        {WrapMode::PingPong, WrapMode::PingPong, 0.5f, 1},
        {WrapMode::Loop, WrapMode::PingPong, 0.5f, 3},
        {WrapMode::Loop, WrapMode::PingPong, 3.5f, 3},
        {WrapMode::ClampForever, WrapMode::Loop, 0.5f, 0},
    };
    for (const Case& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 4);
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f)
            << WrapModeName(c.pre) << "/" << WrapModeName(c.post) << " at " << c.t;
    }
}

TEST(AnimationCurveTest, WrapModeCodesAndNames) {
    struct Case {
        WrapMode mode;
        int code;
        const char* name;
    };
    // Once and Clamp are the same value, so the name that comes back is Once for both, while
    // parsing accepts either spelling.
    const Case cases[] = {{WrapMode::Default, 0, "Default"},   {WrapMode::Once, 1, "Once"},
                          {WrapMode::Clamp, 1, "Once"},        {WrapMode::Loop, 2, "Loop"},
                          {WrapMode::PingPong, 4, "PingPong"}, {WrapMode::ClampForever, 8, "ClampForever"}};
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.mode), c.code) << c.name;
        EXPECT_EQ(WrapModeName(c.mode), c.name);
        EXPECT_EQ(ParseWrapMode(c.name), c.mode) << c.name;
    }
    EXPECT_EQ(ParseWrapMode("Clamp"), WrapMode::Clamp);

    std::string error;
    EXPECT_FALSE(ParseWrapMode("loop", &error).has_value());
    EXPECT_EQ(error, "expected one of Default, Once, Clamp, Loop, PingPong, ClampForever, got \"loop\"");
    LogCapture capture;
    // With no error string to fill, the message goes to the log instead.
    EXPECT_FALSE(ParseWrapMode("Forever").has_value());
    EXPECT_TRUE(capture.Contains("ParseWrapMode: expected one of"));
}

TEST(AnimationCurveTest, KeyEditingKeepsKeysSortedAndRefusesClashes) {
    LogCapture capture;
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(2, 20), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(1, 10), 1);
    EXPECT_EQ(c.AddKey(1, 99), -1);
    EXPECT_TRUE(capture.Contains("AnimationCurve.AddKey: a key already exists at time 1"));
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c[1].value, 10);

    // The key at time 0 moves to 5, leaving times 1, 2 and 5. The returned index is its new place,
    // so an index held from before may now mean another key.
    EXPECT_EQ(c.MoveKey(0, Keyframe(5, 50)), 2);  // moved past the others
    EXPECT_FLOAT_EQ(c[0].time, 1);
    EXPECT_FLOAT_EQ(c[2].time, 5);
    EXPECT_EQ(c.MoveKey(0, Keyframe(2, 11)), 0);  // time 2 is taken: keeps its time 1, takes the value
    EXPECT_FLOAT_EQ(c[0].time, 1);
    EXPECT_FLOAT_EQ(c[0].value, 11);

    c.RemoveKey(1);
    ASSERT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c[1].time, 5);

    // The refused AddKey above has already logged, so the log is emptied to count just the three
    // bad indices that follow.
    capture.Clear();
    c.RemoveKey(7);
    EXPECT_EQ(c.MoveKey(-1, Keyframe()), -1);
    // Reading past the end gives a key with value 0 and logs an error, and the curve does not
    // grow.
    EXPECT_EQ(c[2].value, 0.0f);
    EXPECT_EQ(c.length(), 2);
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 3);
    EXPECT_TRUE(
        capture.Contains("AnimationCurve.RemoveKey: key index 7 is out of range (the curve has 2 keys)"));
}

TEST(AnimationCurveTest, ConstructorSortsAndDropsDuplicateTimes) {
    LogCapture capture;
    // Of the two keys at time 3 the first given wins, so value 3 stays and 30 is dropped. The key
    // at infinite time is refused too, which accounts for the two errors.
    const AnimationCurve c({Keyframe(3, 3), Keyframe(1, 1), Keyframe(3, 30), Keyframe(Mathf::Infinity, 0)});
    ASSERT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c[0].time, 1);
    EXPECT_FLOAT_EQ(c[1].value, 3);
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 2);
}

}  // namespace
}  // namespace engine
