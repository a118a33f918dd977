// Colour operations: the exact constants, brightness, byte channels, blends, the temperature ramp and ToHSB.
#include <gtest/gtest.h>

#include "framework/utils/extensions/ColorExtensions.h"

using engine::Color;
using namespace Classes::Core::Extensions;

namespace {

// Exact channel equality: Color's own == is approximate.
void ExpectExactly(Color got, Color want, const std::string& what) {
    EXPECT_EQ(got.r, want.r) << what;
    EXPECT_EQ(got.g, want.g) << what;
    EXPECT_EQ(got.b, want.b) << what;
    EXPECT_EQ(got.a, want.a) << what;
}

}  // namespace

TEST(ColorExtensions, ConstantsKeepTheirExactValues) {
    // The constant is a float; widening it to double pins its exact value. The double 1.0 / 255
    // differs from it in the later digits and would not compare equal.
    EXPECT_EQ(static_cast<double>(RGBtoXYZRatio), 0.003921568859368563);
    ExpectExactly(Cold, {0, 0, 1, 1}, "Cold");
    ExpectExactly(Mild, {0, 1, 1, 1}, "Mild");
    ExpectExactly(Warm, {0, 1, 0, 1}, "Warm");
    ExpectExactly(Tepid, {1, 0.92156863f, 0.015686275f, 1}, "Tepid");
    ExpectExactly(Hot, {1, 0, 0, 1}, "Hot");
}

TEST(ColorExtensions, WithAlphaAndBrightnessKeepWhatTheyShould) {
    const Color c(0.2f, 0.4f, 0.8f, 0.6f);
    ExpectExactly(WithAlpha(c, 0.25f), {0.2f, 0.4f, 0.8f, 0.25f}, "WithAlpha");
    struct Case {
        float f;
        Color want;
    };
    // A negative factor scales the channels towards black: at -0.5, 0.8 becomes 0.4. A positive
    // one moves them towards white by that share of the remaining distance: at 0.5, 0.2 becomes
    // 0.2 + 0.8 * 0.5 = 0.6. The two tiny factors are expected to leave the colour as it is.
    for (Case k :
         {Case{0.0005f, c}, Case{-0.0009f, c}, Case{-0.5f, {0.1f, 0.2f, 0.4f, 0.6f}},
          Case{0.5f, {0.6f, 0.7f, 0.9f, 0.6f}}, Case{1, {1, 1, 1, 0.6f}}, Case{-1, {0, 0, 0, 0.6f}}}) {
        const Color got = WithBrightnessFactor(c, k.f);
        EXPECT_EQ(got, k.want) << k.f;
        // Alpha is checked on its own because the colour comparison above is approximate.
        EXPECT_EQ(got.a, 0.6f) << k.f;
    }
}

TEST(ColorExtensions, FromRGBScalesBytesAndFromRangeClampsTheRatio) {
    // The expected blue is written as a product with the same constant, since a literal 0.2 need
    // not be the same float and this comparison is exact.
    ExpectExactly(FromRGB(Color(), 255, 0, 51, 255), {1, 0, 51 * RGBtoXYZRatio, 1}, "FromRGB");
    EXPECT_EQ(FromRGB(Color::red(), 0, 128, 0, 64), Color(0, 128 / 255.0f, 0, 64 / 255.0f))
        << "receiver ignored";
    const Color from(0, 0, 0, 0), to(1, 0.5f, 0.2f, 1);
    EXPECT_EQ(FromRange(Color(), from, to, 0.5f), Color(0.5f, 0.25f, 0.1f, 0.5f));
    // Unclamped, a ratio of -3 would extrapolate red to -3.
    ExpectExactly(FromRange(Color(), from, to, -3), from, "below 0");
    ExpectExactly(FromRange(Color(), from, to, 7), to, "above 1");
}

TEST(ColorExtensions, TemperatureRampHitsEachStopExactlyAndBlendsBetween) {
    struct Stop {
        float value;
        Color want;
    };
    // The five stops lie a quarter apart, and values outside 0 to 1 take the colour of the nearest
    // end.
    for (Stop s : {Stop{-2, Cold}, Stop{0, Cold}, Stop{0.25f, Mild}, Stop{0.5f, Warm}, Stop{0.75f, Tepid},
                   Stop{1, Hot}, Stop{3, Hot}}) {
        ExpectExactly(FromTemperature(Color(), s.value), s.want, "at " + std::to_string(s.value));
    }
    // Each of these values is the middle of a segment, so each channel is the mean of its two
    // stops: at 0.625, green is (1 + 0.92156863) / 2 = 0.96078432.
    EXPECT_EQ(FromTemperature(Color(), 0.125f), Color(0, 0.5f, 1, 1));
    EXPECT_EQ(FromTemperature(Color(), 0.375f), Color(0, 1, 0.5f, 1));
    EXPECT_EQ(FromTemperature(Color(), 0.625f), Color(0.5f, 0.96078432f, 0.0078431375f, 1));
    EXPECT_EQ(FromTemperature(Color(), 0.875f), Color(1, 0.46078432f, 0.0078431375f, 1));
}

TEST(ColorExtensions, ToHSBSplitsHueSaturationAndLightness) {
    struct Case {
        Color in;
        engine::Vector4 want;
    };
    // Hue is a fraction of a full turn. In the last row the maximum is 0.2 and the minimum 0.1, so
    // lightness is 0.15 and saturation 0.1 / 0.3 = 0.3333. Hue is (0.1 - 0.15) / 0.1 / 6 =
    // -0.0833, which wraps to 0.9167.
    for (Case c : {
             Case{Color::red(), {1, 1, 0.5f, 1}},  // hue 1, not 0
             Case{Color::green(), {1.0f / 3, 1, 0.5f, 1}},
             Case{Color::blue(), {2.0f / 3, 1, 0.5f, 1}},
             Case{Color(0.5f, 0.5f, 0.5f, 1), {0, 0, 0, 0}},  // grey: alpha is dropped too
             Case{Color(0, 0, 0, 1), {0, 0, 0, 0}},
             Case{Color(1, 1, 0, 0.5f), {1.0f / 6, 1, 0.5f, 0.5f}},
             Case{Color(1, 0, 1, 1), {5.0f / 6, 1, 0.5f, 1}},
             Case{Color(0.8f, 0.4f, 0.4f, 1), {1, 0.5f, 0.6f, 1}},
             Case{Color(0.2f, 0.1f, 0.15f, 1), {0.9166667f, 0.3333333f, 0.15f, 1}},
         }) {
        EXPECT_EQ(ToHSB(c.in), c.want) << c.in;
    }
}
