/*
 * Draws shapes by testing sample points. Each shape hands Fill a bounding box and a test for
 * whether a point lies inside; Fill clips the box to the picture, counts how many of a pixel's
 * four samples pass and gives that share to Blend as coverage. Blend lays the colour over what the
 * pixel holds, so the order of calls decides what covers what. The canvas only refers to the
 * caller's pixel vector, which must outlive it and keep its size while drawing goes on.
 */
#include "engine/video/PixelCanvas.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265f / 180.0f;
// Four samples per pixel on a rotated grid: edges come out smooth at a quarter of the cost of 4×4.
constexpr float kSamples[4][2] = {{0.375f, 0.125f}, {0.875f, 0.375f}, {0.125f, 0.625f}, {0.625f, 0.875f}};

// Even-odd test of a point against a closed polygon.
bool InPolygon(const Vector2* v, int n, float x, float y) {
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        // An edge that crosses the height y to the right of x flips the answer. The first
        // comparison also protects the division, since an edge with both ends at one height fails
        // it.
        if ((v[i].y > y) != (v[j].y > y) && x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside;
}

}  // namespace

PixelCanvas::PixelCanvas(int width, int height, std::vector<Color32>& pixels)
    : w(std::max(1, width)), h(std::max(1, height)), pixels(pixels) {
    pixels.resize(static_cast<size_t>(w) * h);
}

void PixelCanvas::Clear(Color32 color) {
    std::fill(pixels.begin(), pixels.end(), color);
}

template <class Inside>
void PixelCanvas::Fill(Vector2 min, Vector2 max, Color color, Inside inside) {
    if (color.a <= 0) return;
    // Clipping lets a shape hang over the border; a box well outside leaves an empty range and
    // draws nothing.
    int x0 = std::max(0, static_cast<int>(std::floor(min.x))),
        x1 = std::min(w - 1, static_cast<int>(std::ceil(max.x)));
    int y0 = std::max(0, static_cast<int>(std::floor(min.y))),
        y1 = std::min(h - 1, static_cast<int>(std::ceil(max.y)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (const auto& s : kSamples)
                hits += inside(static_cast<float>(x) + s[0], static_cast<float>(y) + s[1]);
            if (hits) Blend(x, y, color, static_cast<float>(hits) / 4.0f);
        }
    }
}

void PixelCanvas::Blend(int x, int y, Color color, float coverage) {
    Color32& dst = pixels[static_cast<size_t>(y) * w + x];
    const float sa = std::clamp(color.a * coverage, 0.0f, 1.0f);
    const float da = dst.a / 255.0f;
    // Stored colours are not multiplied by alpha, so mix divides the weighted sum by the resulting
    // alpha. Opaque red at half coverage over a clear pixel gives oa = 0.5 and stores full red
    // with alpha 128.
    const float oa = sa + da * (1.0f - sa);
    if (oa <= 0) return;
    auto mix = [&](float s, std::uint8_t d) {
        float v = (s * sa + (d / 255.0f) * da * (1.0f - sa)) / oa;
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    dst = Color32(mix(color.r, dst.r), mix(color.g, dst.g), mix(color.b, dst.b),
                  static_cast<std::uint8_t>(std::lround(oa * 255.0f)));
}

void PixelCanvas::FillCircle(Vector2 c, float radius, Color color) {
    if (radius <= 0) return;
    const float r2 = radius * radius;
    Fill(Vector2(c.x - radius, c.y - radius), Vector2(c.x + radius, c.y + radius), color,
         [&](float x, float y) {
             float dx = x - c.x, dy = y - c.y;
             return dx * dx + dy * dy <= r2;
         });
}

void PixelCanvas::FillHeart(Vector2 c, float size, Color color) {
    if (size <= 0) return;
    // (x² + y² − 1)³ − x² y³ ≤ 0 spans about ±1.14 across and −1..1.25 up, point down.
    const float scale = size / 1.14f;
    // Nothing outside the box is sampled, so it must hold the whole curve: size 114 gives scale
    // 100 and a box 114 to each side, 100 down and 125 up.
    Fill(Vector2(c.x - size, c.y - scale), Vector2(c.x + size, c.y + 1.25f * scale), color,
         [&](float px, float py) {
             float x = (px - c.x) / scale, y = (py - c.y) / scale;
             float q = x * x + y * y - 1.0f;
             return q * q * q - x * x * y * y * y <= 0.0f;
         });
}

void PixelCanvas::FillStar(Vector2 c, float outer, float inner, float degrees, Color color) {
    if (outer <= 0) return;
    Vector2 corners[10];
    for (int i = 0; i < 10; ++i) {
        float radius = i % 2 ? inner : outer;
        float a = (degrees + 36.0f * static_cast<float>(i)) * kDegToRad;
        // The minus makes positive angles turn anticlockwise: at 90 degrees the first point lies
        // straight left of the centre.
        corners[i] = Vector2(c.x - radius * std::sin(a), c.y + radius * std::cos(a));
    }
    Fill(Vector2(c.x - outer, c.y - outer), Vector2(c.x + outer, c.y + outer), color,
         [&](float x, float y) { return InPolygon(corners, 10, x, y); });
}

void PixelCanvas::FillRect(Vector2 c, Vector2 size, float degrees, Color color) {
    const float cs = std::cos(degrees * kDegToRad), sn = std::sin(degrees * kDegToRad);
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // Half the diagonal, as far as a corner gets from the centre at any angle.
    const float reach = std::sqrt(hx * hx + hy * hy);
    Fill(Vector2(c.x - reach, c.y - reach), Vector2(c.x + reach, c.y + reach), color,
         [&](float px, float py) {
             float x = px - c.x, y = py - c.y;
             // Turns the sample back into the rectangle's own axes, where plain half sizes decide.
             float lx = x * cs + y * sn, ly = -x * sn + y * cs;
             return std::fabs(lx) <= hx && std::fabs(ly) <= hy;
         });
}

}  // namespace engine
