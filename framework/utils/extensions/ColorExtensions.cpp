/*
 * Computes new colours from copies of its arguments, with no state kept between calls.
 */
#include "framework/utils/extensions/ColorExtensions.h"

#include <algorithm>
#include <cmath>

namespace Classes::Core::Extensions {

using engine::Color;

Color WithAlpha(Color color, float a) {
    color.a = a;
    return color;
}

Color WithBrightnessFactor(Color color, float f) {
    if (std::fabs(f) < 0.001f) return color;
    if (f < 0) {
        // At f = -0.25 a channel of 0.8 becomes 0.6; at -1 the colour is black.
        const float keep = 1 + f;
        return {color.r * keep, color.g * keep, color.b * keep, color.a};
    }
    // At f = 0.25 a channel of 0.2 covers a quarter of its way to 1 and becomes 0.4.
    return {color.r + (1 - color.r) * f, color.g + (1 - color.g) * f, color.b + (1 - color.b) * f, color.a};
}

Color FromRGB(Color /*receiver*/, int red, int green, int blue, int alpha) {
    return {red * RGBtoXYZRatio, green * RGBtoXYZRatio, blue * RGBtoXYZRatio, alpha * RGBtoXYZRatio};
}

Color FromRange(Color /*receiver*/, Color start, Color end, float ratio) {
    return Color::Lerp(start, end, ratio);
}

Color FromTemperature(Color /*receiver*/, float value) {
    // Each branch blends from the stop it reaches exactly at its upper end, so every stop comes out
    // unblended.
    if (value <= 0.25f) return Color::Lerp(Cold, Mild, value * 4);
    // At 0.3 the weight is (0.5 - 0.3) * 4 = 0.8, so 80% Mild and 20% Warm.
    if (value <= 0.5f) return Color::Lerp(Warm, Mild, (0.5f - value) * 4);
    if (value <= 0.75f) return Color::Lerp(Tepid, Warm, (0.75f - value) * 4);
    return Color::Lerp(Hot, Tepid, (1 - value) * 4);
}

engine::Vector4 ToHSB(Color color) {
    const float max = std::max({color.r, color.g, color.b});
    const float min = std::min({color.r, color.g, color.b});
    const float lightness = (max + min) / 2;
    const float delta = max - min;
    // Must come before the divisions by delta, which is 0 for greys.
    if (lightness <= 0 || delta <= 0) return {0, 0, 0, 0};

    const float saturation = lightness <= 0.5f ? delta / (max + min) : delta / (2 - max - min);
    const float r2 = (max - color.r) / delta;
    const float g2 = (max - color.g) / delta;
    const float b2 = (max - color.b) / delta;
    float hue;
    // Hue is counted in sixths. Comparing floats with == works because max and min are copies of
    // the channels. Pure red gives 5 + 1 = 6, hue 1; yellow gives 1 - 0 = 1, hue 1/6.
    if (color.r == max) {
        hue = color.g == min ? 5 + b2 : 1 - g2;
    } else if (color.g == max) {
        hue = color.b == min ? 1 + r2 : 3 - b2;
    } else {
        hue = color.r == min ? 3 + g2 : 5 - r2;
    }
    return {hue / 6, saturation, lightness, color.a};
}

}  // namespace Classes::Core::Extensions
