// The built-in icon pictures: white shapes on a transparent ground, drawn once at first use with 4 x 4
// samples a pixel so their edges are smooth at any size the UI shows them.
#include <cmath>
#include <functional>

#include "engine/core/Mathf.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

using Shape = std::function<bool(float x, float y)>;  // x, y in -1..1, y up

std::shared_ptr<Texture2D> Draw(const char* name, int size, const Shape& inside) {
    auto t = std::make_shared<Texture2D>(size, size, Color32(255, 255, 255, 0));
    t->Name = name;
    constexpr int kSamples = 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    float fx = (x + (sx + 0.5f) / kSamples) / size * 2 - 1;
                    float fy = (y + (sy + 0.5f) / kSamples) / size * 2 - 1;
                    hits += inside(fx, fy) ? 1 : 0;
                }
            auto a = static_cast<uint8_t>(std::lround(255.0f * hits / (kSamples * kSamples)));
            t->SetPixel(x, y, Color32(255, 255, 255, a));
        }
    }
    t->Apply();
    return t;
}

// Distance from p to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float h = Mathf::Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    float ex = px - ax - dx * h, ey = py - ay - dy * h;
    return std::sqrt(ex * ex + ey * ey);
}

// A five-pointed star, point up: inside when on the inner side of the edge from the nearest point
// (radius 0.95) to the inner corner beside it (radius 0.42).
bool Star(float x, float y) {
    y += 0.06f;  // the star's weight sits a little low in its square
    const float sector = 2 * Mathf::PI / 5;
    float a = std::abs(std::fmod(std::abs(std::atan2(x, y)) + sector / 2, sector) - sector / 2);
    float r = std::sqrt(x * x + y * y);
    const float px = 0.95f, py = 0;
    const float qx = 0.42f * std::cos(sector / 2), qy = 0.42f * std::sin(sector / 2);
    float cx = r * std::cos(a), cy = r * std::sin(a);
    return (qx - px) * (cy - py) - (qy - py) * (cx - px) >= 0;
}

bool Heart(float x, float y) {
    // (x² + y² − 1)³ − x² y³ ≤ 0, scaled to fill the square.
    float u = x * 1.25f, v = y * 1.25f + 0.15f;
    float k = u * u + v * v - 1;
    return k * k * k - u * u * v * v * v <= 0;
}

bool Check(float x, float y) {
    const float w = 0.17f;
    return SegmentDistance(x, y, -0.62f, 0.02f, -0.2f, -0.44f) < w ||
           SegmentDistance(x, y, -0.2f, -0.44f, 0.66f, 0.5f) < w;
}

bool Cross(float x, float y) {
    const float w = 0.16f, e = 0.6f;
    return SegmentDistance(x, y, -e, -e, e, e) < w || SegmentDistance(x, y, -e, e, e, -e) < w;
}

// A cog with eight teeth and a hole.
bool Gear(float x, float y) {
    float r = std::sqrt(x * x + y * y);
    if (r < 0.3f) return false;
    float angle = std::atan2(y, x);
    float tooth = std::cos(angle * 8);
    float edge = tooth > 0.25f ? 0.92f : 0.7f;
    return r <= edge;
}

}  // namespace

std::shared_ptr<Texture2D> Texture2D::Icon(const std::string& name) {
    static const std::pair<const char*, Shape> shapes[] = {
        {"Star", Star}, {"Heart", Heart}, {"Check", Check}, {"Cross", Cross}, {"Gear", Gear}};
    static std::shared_ptr<Texture2D> made[std::size(shapes)];
    for (std::size_t i = 0; i < std::size(shapes); ++i) {
        if (name != shapes[i].first) continue;
        if (!made[i]) made[i] = Draw(shapes[i].first, 128, shapes[i].second);
        return made[i];
    }
    return nullptr;
}

}  // namespace engine
