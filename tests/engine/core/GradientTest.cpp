/*
 * Checks a gradient that evaluates separate colour and alpha key lists at a time t and joins the
 * two results. Keys may arrive in any order because SetKeys sorts them, and the mode decides
 * whether values between keys are mixed or held. Times outside the keys take the nearest end key.
 * Unusable key lists are repaired and logged, so evaluation still gives a colour.
 */
#include "engine/core/Gradient.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Red, green and blue keys given out of order; alpha fades out over the second half.
Gradient ThreeKeys(GradientMode mode) {
    Gradient g;
    g.SetKeys({{Color::blue(), 1.0f}, {Color::red(), 0.0f}, {Color::green(), 0.5f}}, {{1, 0.5f}, {0, 1}});
    g.mode = mode;
    return g;
}

TEST(GradientTest, DefaultIsOpaqueWhite) {
    const Gradient g;
    EXPECT_EQ(g.Evaluate(0), Color::white());
    EXPECT_EQ(g.Evaluate(0.7f), Color::white());
}

TEST(GradientTest, BlendInterpolatesColourAndAlphaKeysSeparately) {
    const Gradient g = ThreeKeys(GradientMode::Blend);
    // The assertion ends the test on a wrong count, before the next line indexes into the list.
    ASSERT_EQ(g.colorKeys().size(), 3u);
    EXPECT_EQ(g.colorKeys()[1].color, Color::green());  // sorted by time
    struct Case {
        float t;
        Color expected;
    };
    // At 0.25 the colour is halfway from red to green, while alpha is still 1 because its first
    // key is at 0.5. At 0.75 both lists are halfway between their keys.
    const Case cases[] = {
        {-1, {1, 0, 0, 1}},
        {0, {1, 0, 0, 1}},
        {0.25f, {0.5f, 0.5f, 0, 1}},
        {0.5f, {0, 1, 0, 1}},
        {0.75f, {0, 0.5f, 0.5f, 0.5f}},
        {1, {0, 0, 1, 0}},
        {2, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(g.Evaluate(c.t), c.expected) << "t = " << c.t;
}

TEST(GradientTest, FixedHoldsEachKeyUpToItsTime) {
    const Gradient g = ThreeKeys(GradientMode::Fixed);
    struct Case {
        float t;
        Color expected;
    };
    // The key at or after t supplies the value, so 0.01 is already green and 0.5 still is. Just
    // past 0.5, colour and alpha both jump to their keys at 1.
    const Case cases[] = {
        {0, {1, 0, 0, 1}},     {0.01f, {0, 1, 0, 1}}, {0.5f, {0, 1, 0, 1}},
        {0.51f, {0, 0, 1, 0}}, {1, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(g.Evaluate(c.t), c.expected) << "t = " << c.t;
}

TEST(GradientTest, TooManyOrNoKeysAreReportedAndRepaired) {
    LogCapture capture;
    std::vector<GradientColorKey> nine;
    // Red equals the key's time, so the end value tells which keys survived: with the ninth
    // dropped, t = 1 holds 7/8 instead of reaching 1.
    for (int i = 0; i < 9; ++i) nine.push_back({Color(i / 8.0f, 0, 0), i / 8.0f});
    Gradient g;
    g.SetKeys(nine, {});
    EXPECT_EQ(g.colorKeys().size(), 8u);
    EXPECT_EQ(g.alphaKeys().size(), 1u);
    EXPECT_TRUE(capture.Contains("Gradient.SetKeys: 9 colour keys, keeping the first 8"));
    EXPECT_TRUE(capture.Contains("Gradient.SetKeys: no alpha keys"));
    EXPECT_FLOAT_EQ(g.Evaluate(1).r, 7 / 8.0f);
    EXPECT_FLOAT_EQ(g.Evaluate(1).a, 1);
}

}  // namespace
}  // namespace engine
