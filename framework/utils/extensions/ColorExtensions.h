// Colour helpers of the core library: alpha and brightness changes, colours from byte channels, blends, the
// five-stop temperature ramp (cold blue to hot red) and the hue/saturation/lightness split.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace Classes::Core::Extensions {

// Byte channel to float channel: exactly the float nearest to 1/255.
inline constexpr float RGBtoXYZRatio = 1.0f / 255.0f;

// The stops of FromTemperature, coldest first.
inline constexpr engine::Color Cold = engine::Color::blue();
inline constexpr engine::Color Mild = engine::Color(0, 1, 1, 1);
inline constexpr engine::Color Warm = engine::Color::green();
inline constexpr engine::Color Tepid = engine::Color::yellow();
inline constexpr engine::Color Hot = engine::Color::red();

engine::Color WithAlpha(engine::Color color, float a);
// f below 0 darkens (each channel times 1 + f), above 0 moves each channel towards 1 by f; |f| < 0.001
// leaves the colour as it is. Alpha is kept.
engine::Color WithBrightnessFactor(engine::Color color, float f);

// The receiver of the next three only chooses the operation; its value is not used.
engine::Color FromRGB(engine::Color receiver, int red, int green, int blue, int alpha);
engine::Color FromRange(engine::Color receiver, engine::Color start, engine::Color end, float ratio);
// 0 is Cold, 0.25 Mild, 0.5 Warm, 0.75 Tepid and 1 Hot, linear in between and clamped outside [0, 1].
engine::Color FromTemperature(engine::Color receiver, float value);

// (hue, saturation, lightness, alpha), hue in 0..1 with pure red at 1. Greys and black give all zeros,
// alpha included.
engine::Vector4 ToHSB(engine::Color color);

}  // namespace Classes::Core::Extensions
