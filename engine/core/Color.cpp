/*
 * Converts colours between linear and gamma encoding, float and byte channels, hex text and HSV.
 * Hex text passes through Color32 in both directions, so it carries 8 bits per channel and drops
 * HDR range. Alpha bypasses the transfer curves and takes no part in HSV.
 */
#include "engine/core/Color.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

float GammaToLinear(float c) {
    // Near black the curve is a straight line. Negative input takes this branch too, which keeps
    // it away from pow, where a fractional power would give NaN.
    if (c <= 0.04045f) return c / 12.92f;
    return std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LinearToGamma(float c) {
    // The same switch point as in GammaToLinear, seen from the other side: 0.0031308 * 12.92 is
    // about 0.04045.
    if (c <= 0.0031308f) return c * 12.92f;
    return 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

std::uint8_t ToByte(float c) {
    // Clamping before rounding keeps the result in 0..255, so the cast cannot wrap. A channel of
    // 0.5 gives 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

Color ClampUnlessHdr(Color c, bool hdr) {
    if (hdr) return c;
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f), c.a};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color Color::linear() const {
    return {GammaToLinear(r), GammaToLinear(g), GammaToLinear(b), a};
}

Color Color::gamma() const {
    return {LinearToGamma(r), LinearToGamma(g), LinearToGamma(b), a};
}

std::optional<Color> Color::FromHex(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Color> {
        std::string message =
            "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + std::string(text) + "\"";
        if (!why.empty()) message += " (" + why + ")";
        if (error) {
            *error = message;
        } else {
            Log::Error("Color::FromHex: " + message);
        }
        return std::nullopt;
    };
    if (text.empty() || text[0] != '#') return fail("no leading '#'");
    std::string_view digits = text.substr(1);
    if (digits.size() != 6 && digits.size() != 8) return fail(std::to_string(digits.size()) + " hex digits");
    // Alpha starts at 255, so six digits give an opaque colour and eight overwrite it.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        int hi = HexDigit(digits[i]), lo = HexDigit(digits[i + 1]);
        if (hi < 0 || lo < 0)
            return fail("'" + std::string(1, hi < 0 ? digits[i] : digits[i + 1]) + "' is not a hex digit");
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return static_cast<Color>(Color32(bytes[0], bytes[1], bytes[2], bytes[3]));
}

std::string Color::ToHex(bool withAlpha) const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const Color32 c(*this);
    const std::uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
    std::string out = "#";
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    const float max = std::max({rgb.r, rgb.g, rgb.b});
    const float min = std::min({rgb.r, rgb.g, rgb.b});
    const float delta = max - min;
    v = max;
    s = max > 0 ? delta / max : 0.0f;
    // Greys have no hue, so 0 is used; returning here also avoids dividing by a zero delta below.
    if (delta <= 0) {
        h = 0;
        return;
    }
    float sector;
    if (max == rgb.r) {
        sector = (rgb.g - rgb.b) / delta;
        // Hues between magenta and red come out negative: (1, 0, 0.5) gives -0.5, moved to 5.5, so
        // h is about 0.917.
        if (sector < 0) sector += 6.0f;
    } else if (max == rgb.g) {
        sector = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        sector = 4.0f + (rgb.r - rgb.g) / delta;
    }
    h = sector / 6.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    if (s <= 0) return ClampUnlessHdr(Color(v, v, v), hdr);
    h = h - std::floor(h);  // hue wraps
    const float sector = h * 6.0f;
    // A tiny negative hue can round up to exactly 1 after wrapping, making sector 6. The cap keeps
    // it in the last case with f = 1, which gives the same colour as hue 0.
    const int i = std::min(static_cast<int>(sector), 5);
    const float f = sector - static_cast<float>(i);
    // p is the lowest channel, while q falls and t rises across a sector. For h = 0.25 and s = v =
    // 1, sector is 1.5, so i = 1, f = 0.5 and q = 0.5, giving (0.5, 1, 0).
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    Color c;
    switch (i) {
        case 0:
            c = {v, t, p};
            break;
        case 1:
            c = {q, v, p};
            break;
        case 2:
            c = {p, v, t};
            break;
        case 3:
            c = {p, q, v};
            break;
        case 4:
            c = {t, p, v};
            break;
        default:
            c = {v, p, q};
            break;
    }
    return ClampUnlessHdr(c, hdr);
}

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

std::ostream& operator<<(std::ostream& os, Color32 c) {
    // Without the casts the stream would print the bytes as characters.
    return os << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

}  // namespace engine
