/*
 * Exercises a four-channel float colour and its conversions to hex text, bytes, HSV and linear
 * space. Most conversions are run both ways, so an error in either direction shows up as a failed
 * round trip, and fixed expected values stop two matching errors from cancelling out. Byte and hex
 * output clamp channels to 0..1, whereas arithmetic and unclamped interpolation leave them outside
 * that range. Parse failures are observed either through an error string or through captured log
 * output.
 */
#include "engine/core/Color.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(ColorTest, DefaultIsTransparentAndThreeChannelConstructorIsOpaque) {
    EXPECT_EQ(Color().a, 0.0f);
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_EQ(Color::clear(), Color());
    EXPECT_EQ(Color::grey(), Color::gray());
}

TEST(ColorTest, HexRoundTripsAndAcceptsBothLengths) {
    struct Case {
        const char* text;
        Color32 bytes;
        const char* written;
    };
    // Six digits imply full alpha, and both letter cases are read, but writing gives upper case
    // with alpha included by default.
    const Case cases[] = {
        {"#FF0000", {255, 0, 0, 255}, "#FF0000FF"},
        {"#00ff7f80", {0, 255, 127, 128}, "#00FF7F80"},
        {"#12345678", {0x12, 0x34, 0x56, 0x78}, "#12345678"},
        {"#000000", {0, 0, 0, 255}, "#000000FF"},
    };
    for (const Case& c : cases) {
        std::optional<Color> parsed = Color::FromHex(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(Color32(*parsed), c.bytes) << c.text;
        EXPECT_EQ(parsed->ToHex(), c.written) << c.text;
        EXPECT_EQ(Color::FromHex(parsed->ToHex()), parsed) << c.text;
    }
    // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex; truncation would give 7F.
    EXPECT_EQ(Color(1, 0.5f, 0).ToHex(false), "#FF8000");
    EXPECT_EQ(Color(2, -1, 0.5f, 1).ToHex(), "#FF0080FF");  // out-of-range channels clamp
}

TEST(ColorTest, BadHexIsRefusedWithReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The reported digit count leaves out the '#', so "#FF0000F" has 7.
    const Case cases[] = {
        {"FF0000", "no leading '#'"},          {"", "no leading '#'"},       {"#FFF", "3 hex digits"},
        {"#FF00GG", "'G' is not a hex digit"}, {"#FF0000F", "7 hex digits"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Color::FromHex(c.text, &error).has_value()) << c.text;
        EXPECT_EQ(error, std::string("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"") + c.text +
                             "\" (" + c.reason + ")");
    }
    // Without an error string to fill, the same message goes to the log, prefixed with the
    // function name. The capture starts after the loop, so the count of one belongs to this call
    // alone.
    LogCapture capture;
    EXPECT_FALSE(Color::FromHex("red").has_value());
    EXPECT_TRUE(capture.Contains("Color::FromHex: expected a colour"));
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
}

TEST(ColorTest, LerpClampsAndArithmeticIsPerChannel) {
    const Color a(0, 0.2f, 1, 0), b(1, 0.4f, 0, 1);
    EXPECT_EQ(Color::Lerp(a, b, 0.5f), Color(0.5f, 0.3f, 0.5f, 0.5f));
    EXPECT_EQ(Color::Lerp(a, b, 2), b);
    EXPECT_EQ(Color::Lerp(a, b, -1), a);
    // At t = 2 each channel moves twice the difference from a: green is 0.2 + 2 * 0.2 = 0.6, and
    // blue is 1 - 2 = -1.
    EXPECT_EQ(Color::LerpUnclamped(a, b, 2), Color(2, 0.6f, -1, 2));
    EXPECT_EQ(a * b, Color(0, 0.08f, 0, 0));
    EXPECT_EQ(b * 0.5f, Color(0.5f, 0.2f, 0, 0.5f));
    EXPECT_EQ(a + b - b, a);
}

TEST(ColorTest, Color32ConversionRoundsAndClamps) {
    // 0.999 * 255 is about 254.7 and rounds to 255, while 1.2 and -0.1 clamp to the ends instead
    // of wrapping round a byte.
    EXPECT_EQ(Color32(Color(0.5f, 1.2f, -0.1f, 0.999f)), Color32(128, 255, 0, 255));
    const Color back = static_cast<Color>(Color32(51, 102, 0, 255));
    EXPECT_EQ(back, Color(0.2f, 0.4f, 0, 1));
}

TEST(ColorTest, HsvRoundTripAndKnownHues) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Hue is a fraction of a full turn, not degrees. For (0.4, 0.2, 0.1) the channel spread is
    // 0.3, so saturation is 0.3 / 0.4 = 0.75 and hue is (0.2 - 0.1) / 0.3 / 6 = 1/18. Grey has no
    // hue of its own and reports 0.
    const Case cases[] = {
        {Color::red(), 0, 1, 1},
        {Color(0, 1, 0), 1.0f / 3, 1, 1},
        {Color::blue(), 2.0f / 3, 1, 1},
        {Color(1, 0, 1), 5.0f / 6, 1, 1},
        {Color(0.5f, 0.5f, 0.5f), 0, 0, 0.5f},
        {Color(0.4f, 0.2f, 0.1f), 1.0f / 18, 0.75f, 0.4f},
    };
    for (const Case& c : cases) {
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb;
        EXPECT_NEAR(s, c.s, 1e-5f) << c.rgb;
        EXPECT_NEAR(v, c.v, 1e-5f) << c.rgb;
        EXPECT_EQ(Color::HSVToRGB(h, s, v), c.rgb) << c.rgb;
    }
    EXPECT_EQ(Color::HSVToRGB(1, 1, 1), Color::red());  // hue wraps
    // With false as the last argument, a value of 2 is limited to 1.
    EXPECT_EQ(Color::HSVToRGB(0, 0, 2, false), Color::white());
}

TEST(ColorTest, LinearAndGammaAreInverseAndKeepAlpha) {
    // The channels cover both pieces of the sRGB curve: 0.5 lies on the power part, 0.02 on the
    // straight part near black. Alpha is not a light intensity and must pass through unchanged.
    const Color c(0.5f, 0.02f, 1, 0.3f);
    const Color lin = c.linear();
    EXPECT_NEAR(lin.r, 0.21404f, 1e-4f);        // sRGB mid grey
    EXPECT_NEAR(lin.g, 0.02f / 12.92f, 1e-6f);  // the linear toe
    EXPECT_FLOAT_EQ(lin.b, 1);
    EXPECT_FLOAT_EQ(lin.a, 0.3f);
    EXPECT_EQ(lin.gamma(), c);
    EXPECT_NEAR(Color(1, 1, 1).grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color(0, 1, 0).grayscale(), 0.587f, 1e-6f);
}

}  // namespace
}  // namespace engine
