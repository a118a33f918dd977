// The curve text format: member names and order, rounding to 4 places, the wrap-mode name table (written and
// read), step tangents, and the refusals of empty, malformed and mistyped text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "framework/utils/AnimationCurveSerialization.h"
#include "framework/utils/SerializableCurve.h"

using namespace engine;
using Classes::Core::Utils::AnimationCurveSerialization;
using Classes::Core::Utils::SerializableCurve;

namespace {

// Drives the curve text in both directions and compares the result with exact strings, exact
// floats or the original curve. TwoKeyCurve supplies the shared input, whose two keys and two wrap
// modes differ from each other, so a swapped member shows in the text or after the round trip.
// SerializableCurve is the stage between curve and text, and the rounding and wrap-name tests use
// it directly to leave JSON out of the picture. Refused text comes back as a result that tests
// false, so successful reads are asserted before they are dereferenced. A LogCapture has to be
// alive before the call whose messages are compared.
AnimationCurve TwoKeyCurve() {
    Keyframe a(0, 0.123456f, 0, 1.5f);
    a.tangentMode = 1;
    Keyframe b(2.5f, -3, 0.25f, 0);
    b.tangentMode = 34;
    AnimationCurve c({a, b});
    c.preWrapMode = WrapMode::Loop;
    c.postWrapMode = WrapMode::PingPong;
    return c;
}

}  // namespace

TEST(AnimationCurveSerialization, WritesMembersInTheirFixedOrder) {
    LogCapture log;
    // Members appear in alphabetical order inside each key and at the top level. Floats keep a
    // decimal point even when whole (0.0, -3.0), while tangentMode is written as a plain integer.
    // The three raw strings join into one line of text without spaces.
    EXPECT_EQ(AnimationCurveSerialization::SerializeAnimationCurve(TwoKeyCurve()),
              R"({"keys":[{"inTangent":0.0,"outTangent":1.5,"tangentMode":1,"time":0.0,"value":0.1235},)"
              R"({"inTangent":0.25,"outTangent":0.0,"tangentMode":34,"time":2.5,"value":-3.0}],)"
              R"("postWrapMode":"PingPong","preWrapMode":"Loop"})");
    // One line per key: the value as it was and as written.
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"0.123456 0.1235", "-3 -3"}));
}

TEST(AnimationCurveSerialization, RoundTripKeepsKeysToFourPlaces) {
    const AnimationCurve original = TwoKeyCurve();
    auto back = AnimationCurveSerialization::DeserializeAnimationCurve(
        AnimationCurveSerialization::SerializeAnimationCurve(original));
    // A failed read must stop the test here, because the following lines dereference the result.
    ASSERT_TRUE(back);
    ASSERT_EQ(back->length(), 2);
    EXPECT_EQ(back->preWrapMode, WrapMode::Loop);
    EXPECT_EQ(back->postWrapMode, WrapMode::PingPong);
    const Keyframe k0 = (*back)[0], k1 = (*back)[1];
    // 0.123456 was written as 0.1235, so the comparison is with the rounded number. The other
    // values have at most four decimals and come back unchanged.
    EXPECT_FLOAT_EQ(k0.value, 0.1235f);
    EXPECT_FLOAT_EQ(k0.outTangent, 1.5f);
    EXPECT_EQ(k0.tangentMode, 1);
    EXPECT_FLOAT_EQ(k1.time, 2.5f);
    EXPECT_FLOAT_EQ(k1.value, -3);
    EXPECT_FLOAT_EQ(k1.inTangent, 0.25f);
    EXPECT_EQ(k1.tangentMode, 34);
    // Weights are not in the text; read keys are unweighted.
    EXPECT_EQ(k0.inWeight, 0);
    EXPECT_EQ(k0.outWeight, 0);
    EXPECT_EQ(k0.weightedMode, 0);
}

TEST(AnimationCurveSerialization, RoundsToFourPlacesWithHalvesToEven) {
    struct Case {
        float in, out;
    };
    // 1/32 and 3/32 are exact halves at the fifth place.
    for (Case c : {Case{0.123456f, 0.1235f}, Case{0.03125f, 0.0312f}, Case{0.09375f, 0.0938f},
                   Case{-0.03125f, -0.0312f}, Case{12345.67891f, 12345.6787f}, Case{1e-5f, 0}}) {
        // The same number goes into time, value and both tangents, so each case checks the
        // rounding of all four members.
        const SerializableCurve s =
            SerializableCurve::FromCurve(AnimationCurve({Keyframe(c.in, c.in, c.in, c.in)}));
        ASSERT_EQ(s.keys.size(), 1u);
        // The comparison is exact on purpose: the rounded result has to be the very float nearest
        // the decimal literal, not just close to it.
        EXPECT_EQ(s.keys[0].value, c.out) << c.in;
        EXPECT_EQ(s.keys[0].time, c.out) << c.in;
        EXPECT_EQ(s.keys[0].inTangent, c.out) << c.in;
        EXPECT_EQ(s.keys[0].outTangent, c.out) << c.in;
    }
}

TEST(AnimationCurveSerialization, WrapModeNamesAreWrittenAndReadByTheTable) {
    struct Case {
        WrapMode mode;
        const char* written;
    };
    // Once and Clamp are both written as "Clamp", and reading "Clamp" is compared with both modes,
    // so the two have to be equal as WrapMode values for this table to hold.
    for (Case c : {Case{WrapMode::Default, "Default"}, Case{WrapMode::Once, "Clamp"},
                   Case{WrapMode::Clamp, "Clamp"}, Case{WrapMode::Loop, "Loop"},
                   Case{WrapMode::PingPong, "PingPong"}, Case{WrapMode::ClampForever, "ClampForever"}}) {
        AnimationCurve curve({Keyframe(0, 1)});
        curve.preWrapMode = c.mode;
        curve.postWrapMode = c.mode;
        const SerializableCurve s = SerializableCurve::FromCurve(curve);
        EXPECT_EQ(s.preWrapMode, c.written);
        EXPECT_EQ(s.postWrapMode, c.written);
        EXPECT_EQ(SerializableCurve::NameToWrapMode(c.written), c.mode) << c.written;
    }
    // "Once" is still accepted on reading although the Once mode is written as "Clamp".
    EXPECT_EQ(SerializableCurve::NameToWrapMode("Once"), WrapMode::Clamp);
}

TEST(AnimationCurveSerialization, UnknownWrapModeNamesAreLoggedAndReadAsDefault) {
    // Names are matched with their exact case: "clamp" and "Pingpong" differ from table entries
    // only in capitals and are still unknown.
    for (const char* name : {"clamp", "Pingpong", "Repeat", ""}) {
        // A fresh capture for each name lets the check below demand exactly one error.
        LogCapture log;
        // Only postWrapMode is bad. The valid preWrapMode behind it shows that reading carries on
        // after the unknown name and that the fallback touches just the member concerned.
        const std::string text =
            std::string(R"({"keys":[],"postWrapMode":")") + name + R"(","preWrapMode":"Loop"})";
        auto curve = AnimationCurveSerialization::DeserializeAnimationCurve(text);
        ASSERT_TRUE(curve) << name;
        EXPECT_EQ(curve->postWrapMode, WrapMode::Default) << name;
        EXPECT_EQ(curve->preWrapMode, WrapMode::Loop) << name;
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Wat is this wrap mode???"}) << name;
    }
}

TEST(AnimationCurveSerialization, StepTangentsSurviveTheText) {
    // JSON has no number for infinity, so the infinite tangents that make a step have to travel as
    // the quoted strings "Infinity" and "-Infinity" and be turned back into floats on reading.
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({Keyframe(0, 0, 0, inf), Keyframe(1, 1, -inf, 0)});
    const std::string text = AnimationCurveSerialization::SerializeAnimationCurve(step);
    EXPECT_NE(text.find(R"("outTangent":"Infinity")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("inTangent":"-Infinity")"), std::string::npos) << text;
    auto back = AnimationCurveSerialization::DeserializeAnimationCurve(text);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)[0].outTangent, inf);
    EXPECT_EQ((*back)[1].inTangent, -inf);
    // Compares with the original curve halfway between the keys, so the step has to behave the
    // same after the round trip and not merely hold the same tangents.
    EXPECT_FLOAT_EQ(back->Evaluate(0.5f), step.Evaluate(0.5f));
}

TEST(AnimationCurveSerialization, MissingMembersKeepTheirDefaults) {
    LogCapture log;
    // The first key leaves out its tangents and tangentMode, and the second lists its members out
    // of the written order, so reading must go by name and not by position. Whole numbers such as
    // 1 are accepted for float members.
    auto curve = AnimationCurveSerialization::DeserializeAnimationCurve(
        R"({"keys":[{"time":1,"value":2},{"value":5,"time":3,"tangentMode":2}],"preWrapMode":"Once","postWrapMode":"Loop"})");
    ASSERT_TRUE(curve);
    ASSERT_EQ(curve->length(), 2);
    EXPECT_FLOAT_EQ((*curve)[0].time, 1);
    EXPECT_FLOAT_EQ((*curve)[0].value, 2);
    EXPECT_EQ((*curve)[0].inTangent, 0);
    EXPECT_EQ((*curve)[1].tangentMode, 2);
    EXPECT_EQ(curve->preWrapMode, WrapMode::Clamp);
    // Leaving members out is allowed input, so it must not log an error.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST(AnimationCurveSerialization, BadTextGivesNoCurveAndSaysWhere) {
    EXPECT_FALSE(AnimationCurveSerialization::DeserializeAnimationCurve(""));

    struct Case {
        const char* text;
        const char* error;
    };
    // Each message names the place as a slash-separated path with keys counted from zero, so
    // /keys/1/tangentMode is the second key and a lone / is the top level. It then quotes the
    // offending value. In the fifth case the first key is fine, which shows that the index follows
    // the bad key.
    for (Case c : {
             Case{"{\"keys\":[", "AnimationCurveSerialization: the curve text is not valid JSON"},
             Case{"[1, 2]", "AnimationCurveSerialization: /: expected a curve object, got list [1,2]"},
             Case{R"({"keys":5})", "AnimationCurveSerialization: /keys: expected a list of keys, got 5"},
             Case{R"({"keys":[{"time":"soon"}]})",
                  "AnimationCurveSerialization: /keys/0/time: expected a number, got string \"soon\""},
             Case{R"({"keys":[{"time":0},{"tangentMode":1.5}]})",
                  "AnimationCurveSerialization: /keys/1/tangentMode: expected an integer, got 1.5"},
             Case{R"({"keys":[],"preWrapMode":2})",
                  "AnimationCurveSerialization: /preWrapMode: expected a wrap mode name, got 2"},
         }) {
        LogCapture log;
        EXPECT_FALSE(AnimationCurveSerialization::DeserializeAnimationCurve(c.text)) << c.text;
        // Comparing the whole list means that a bad text gives one error and no follow-up
        // messages.
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.error}) << c.text;
    }
}

TEST(AnimationCurveSerialization, UnknownMembersAreReportedButDoNotSpoilTheCurve) {
    LogCapture log;
    // One unknown member sits inside a key and one at the top level. Both are skipped with a
    // warning that carries the full path, and the known members around them are still read.
    auto curve = AnimationCurveSerialization::DeserializeAnimationCurve(
        R"({"keys":[{"time":0,"value":1,"inWeight":0.5}],"postWrapMode":"Loop","preWrapMode":"Loop","version":2})");
    ASSERT_TRUE(curve);
    EXPECT_FLOAT_EQ((*curve)[0].value, 1);
    // The order counts as well: the warning for the key comes before the one for the top-level
    // member.
    EXPECT_EQ(
        log.Texts(LogLevel::Warning),
        (std::vector<std::string>{"AnimationCurveSerialization: /keys/0/inWeight: unknown member, skipped",
                                  "AnimationCurveSerialization: /version: unknown member, skipped"}));
}
