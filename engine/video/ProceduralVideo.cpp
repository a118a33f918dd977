/*
 * Draws short looping animations from code. Find looks one up by name in a fixed catalogue that
 * pairs it with its length and drawing function, and Draw turns a time into a phase from 0 to 1
 * and calls that function on a cleared canvas. The drawing functions depend only on the canvas
 * size, the phase and hashes of fixed numbers, so the same time gives the same picture. Clip
 * renders a whole pass into textures and shares them between callers for as long as someone holds
 * them.
 */
#include "engine/video/ProceduralVideo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// Rounding down wraps negative values too: Frac(-0.25) is 0.75, which the staggered firework
// bursts rely on.
float Frac(float x) {
    return x - std::floor(x);
}

// A fixed pseudo-random number in [0, 1) per (index, salt). The animations must not draw from the game's
// random sequence, or playing a video would change what the game rolls next.
float Hash(int index, int salt) {
    std::uint32_t x =
        static_cast<std::uint32_t>(index) * 0x9E3779B1u ^ static_cast<std::uint32_t>(salt) * 0x85EBCA77u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    // The low 24 bits fit a float exactly, so the result cannot round up to 1 and casts such as
    // Hash * 3 stay within 0 to 2.
    return static_cast<float>(x & 0xFFFFFFu) / 16777216.0f;
}

// A heartbeat: a strong beat and a softer one shortly after, once per pass. `phase` is 0..1.
float Beat(float phase) {
    auto pulse = [phase](float at, float width) {
        float d = Frac(phase - at + 0.5f) - 0.5f;  // wrapped distance, so the loop has no seam
        return std::exp(-(d / width) * (d / width));
    };
    // The strong beat swells the heart by 14 percent at phase 0, the soft one by 8 percent at
    // phase 0.22.
    return 0.14f * pulse(0.0f, 0.055f) + 0.08f * pulse(0.22f, 0.05f);
}

void DrawHearts(PixelCanvas& c, float phase) {
    const float unit = static_cast<float>(std::min(c.width(), c.height()));
    const Vector2 center(c.width() * 0.5f, c.height() * 0.47f);
    // Three small hearts drift up behind the big one and fade, a third of a pass apart.
    for (int k = 0; k < 3; ++k) {
        float u = Frac(phase + k / 3.0f);
        float x = center.x + unit * (k - 1) * 0.3f + unit * 0.03f * std::sin(2 * kPi * (u * 2 + k * 0.3f));
        float y = unit * (0.1f + 0.8f * u);
        // The sine brings alpha to 0 at both ends of the climb, which hides the jump from top to
        // bottom.
        c.FillHeart(Vector2(x, y), unit * 0.06f, Color(1.0f, 0.55f, 0.65f, 0.8f * std::sin(kPi * u)));
    }
    float size = unit * 0.33f * (1.0f + Beat(phase));
    // This darker heart stays visible as a rim around the lighter one drawn over it at 88 percent.
    c.FillHeart(center, size, Color(0.62f, 0.05f, 0.16f, 1));
    c.FillHeart(center, size * 0.88f, Color(0.91f, 0.16f, 0.27f, 1));
    c.FillCircle(Vector2(center.x - size * 0.42f, center.y + size * 0.45f), size * 0.16f,
                 Color(1, 1, 1, 0.45f));
}

void DrawConfetti(PixelCanvas& c, float phase) {
    const Color palette[] = {{1.0f, 0.36f, 0.6f, 1}, {1.0f, 0.84f, 0.2f, 1}, {0.3f, 0.82f, 1.0f, 1},
                             {0.45f, 0.9f, 0.4f, 1}, {1.0f, 0.55f, 0.2f, 1}, {0.7f, 0.45f, 1.0f, 1}};
    const float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
    const float unit = std::min(W, H);
    for (int i = 0; i < 40; ++i) {
        // Whole numbers of falls, sways, turns and flips per pass keep every piece on a seamless loop.
        int falls = 1 + static_cast<int>(Hash(i, 1) * 2);
        int sways = 1 + static_cast<int>(Hash(i, 2) * 3);
        int turns = (Hash(i, 3) < 0.5f ? -1 : 1) * (1 + static_cast<int>(Hash(i, 4) * 3));
        int flips = 2 + static_cast<int>(Hash(i, 5) * 3);
        float fall = Frac(Hash(i, 6) + falls * phase);
        float x = W * Hash(i, 7) +
                  unit * (0.02f + 0.04f * Hash(i, 8)) * std::sin(2 * kPi * (sways * phase + Hash(i, 9)));
        // Falls from 1.1 H to -0.1 H, so a piece is wholly outside the picture when it wraps back
        // to the top.
        float y = H * (1.1f - 1.2f * fall);
        float flutter = std::cos(2 * kPi * (flips * phase + Hash(i, 10)));
        // The width follows the flip's cosine, like paper seen turning over, and the 0.15 keeps an
        // edge-on piece from vanishing.
        Vector2 size(unit * (0.05f + 0.03f * Hash(i, 11)) * std::max(0.15f, std::fabs(flutter)),
                     unit * (0.025f + 0.015f * Hash(i, 12)));
        Color color = palette[i % 6];
        if (flutter < 0)
            color = Color(color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, 1);  // the paper's back
        c.FillRect(Vector2(x, y), size, 360.0f * turns * phase + 360.0f * Hash(i, 13), color);
    }
}

void DrawStars(PixelCanvas& c, float phase) {
    const float unit = static_cast<float>(std::min(c.width(), c.height()));
    const Vector2 center(c.width() * 0.5f, c.height() * 0.5f);
    if (phase < 0.3f) {
        // The opening flash grows from 0.05 to 0.3 of unit and has faded to 0 by phase 0.3, where
        // it stops being drawn.
        float u = phase / 0.3f;
        c.FillCircle(center, unit * (0.05f + 0.25f * u), Color(1, 0.95f, 0.7f, 0.6f * (1 - u) * (1 - u)));
    }
    // Stars grow in from nothing and fade to nothing, so the pass wraps without a jump.
    float reach = 1.0f - (1.0f - phase) * (1.0f - phase) * (1.0f - phase);
    float grow = std::min(1.0f, phase / 0.1f);
    float alpha = 1.0f - phase * phase;
    for (int i = 0; i < 10; ++i) {
        // Ten directions 36 degrees apart, each shifted by up to 4 degrees either way so the ring
        // looks uneven. The angle starts at straight up, as the sine goes to x.
        float a = (36.0f * i + 8.0f * (Hash(i, 20) - 0.5f)) * kPi / 180.0f;
        // The cubic in reach throws the stars out fast and then slows them: at phase 0.5 they have
        // covered 0.875 of the way.
        float distance = unit * (0.38f + 0.08f * Hash(i, 21)) * reach;
        Vector2 at(center.x + std::sin(a) * distance, center.y + std::cos(a) * distance);
        float r = unit * (0.07f + 0.03f * Hash(i, 22)) * grow * (1.0f - 0.5f * phase);
        // Neighbours spin in opposite directions, half a turn over the pass.
        float spin = 180.0f * phase * (i % 2 ? 1.0f : -1.0f);
        c.FillStar(at, r, r * 0.45f, spin, Color(1.0f, 0.78f, 0.15f, alpha));
        c.FillStar(at, r * 0.55f, r * 0.25f, spin, Color(1.0f, 0.97f, 0.75f, alpha));
    }
}

// Three rockets burst one after another into rings of sparks that fall a little and fade.
void DrawFireworks(PixelCanvas& c, float phase) {
    const Color palette[] = {{1.0f, 0.42f, 0.6f, 1}, {0.35f, 0.85f, 1.0f, 1}, {1.0f, 0.85f, 0.25f, 1}};
    const float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
    const float unit = std::min(W, H);
    for (int k = 0; k < 3; ++k) {
        // At phase 0.5 burst 0 is at u = 0.5, burst 1 at 0.17 and still climbing, and burst 2 has
        // wrapped round to 0.83 from the pass before.
        float u = Frac(phase - k / 3.0f);  // this burst's own time, 0..1 over the pass
        Vector2 at(W * (0.25f + 0.25f * k), H * (0.55f + 0.2f * Hash(k, 30)));
        if (u < 0.2f) {  // the rocket climbing to its burst point
            float v = u / 0.2f;
            c.FillCircle(Vector2(at.x, at.y * v), unit * 0.014f, Color(1, 0.95f, 0.8f, std::min(1.0f, v * 4)));
            continue;
        }
        // The 0.8 left after the climb, stretched to 0..1.
        float v = (u - 0.2f) / 0.8f;
        // The ring opens quickly and slows down: at v = 0.5 it already has three quarters of its
        // full radius.
        float reach = unit * 0.26f * (1.0f - (1.0f - v) * (1.0f - v));
        // The cube holds the sparks bright until late, 0.875 at v = 0.5, yet reaches 0 as u wraps
        // and the rocket starts again.
        float alpha = 1.0f - v * v * v;
        if (v < 0.15f) c.FillCircle(at, unit * 0.08f * (1 - v / 0.15f), Color(1, 1, 0.9f, 0.7f));
        for (int i = 0; i < 18; ++i) {
            float a = (360.0f / 18 * i + 12.0f * Hash(i, 31 + k)) * kPi / 180.0f;
            // The drop grows with the square of the time, as a fall under gravity does, up to 0.08
            // of unit.
            Vector2 p(at.x + std::cos(a) * reach, at.y + std::sin(a) * reach - unit * 0.08f * v * v);
            Color col = palette[k];
            col.a = alpha;
            c.FillCircle(p, unit * (0.03f - 0.015f * v), col);
            // A pale core, 40 percent as wide as the coloured spark beneath it.
            c.FillCircle(p, unit * (0.012f - 0.006f * v), Color(1, 1, 0.92f, alpha));
        }
    }
}

// Balloons drifting up on swaying strings, each rising a whole number of times per pass.
void DrawBalloons(PixelCanvas& c, float phase) {
    const Color palette[] = {{1.0f, 0.36f, 0.45f, 1}, {1.0f, 0.8f, 0.2f, 1}, {0.3f, 0.75f, 1.0f, 1},
                             {0.5f, 0.88f, 0.45f, 1}, {0.75f, 0.5f, 1.0f, 1}};
    const float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
    const float unit = std::min(W, H);
    for (int i = 0; i < 9; ++i) {
        float rise = Frac(Hash(i, 40) + phase);
        float r = unit * (0.07f + 0.03f * Hash(i, 41));
        float sway = unit * 0.03f * std::sin(2 * kPi * (2 * phase + Hash(i, 42)));
        // The centre travels from -3r to H + 3r. The string's last dot hangs 3r below it, so
        // balloon and string have left the top by the time the rise wraps, and they start again
        // below the bottom edge.
        Vector2 at(W * (0.08f + 0.84f * Hash(i, 43)) + sway, -r * 3 + (H + r * 6) * rise);
        for (int s = 1; s <= 8; ++s) {  // the string, a row of dots below the knot
            float k = s / 8.0f;
            // Takes back part of the sway, more the lower the dot: the string's end swings half as
            // far as the balloon and seems to trail it.
            c.FillCircle(Vector2(at.x - sway * 0.5f * k, at.y - r * 1.2f - r * 1.8f * k), unit * 0.004f,
                         Color(0.95f, 0.95f, 0.95f, 0.8f));
        }
        c.FillCircle(Vector2(at.x, at.y - r * 1.05f), r * 0.15f, palette[i % 5]);
        c.FillCircle(at, r, palette[i % 5]);
        c.FillCircle(Vector2(at.x, at.y + r * 0.05f), r * 0.92f, palette[i % 5]);
        c.FillCircle(Vector2(at.x - r * 0.35f, at.y + r * 0.35f), r * 0.22f, Color(1, 1, 1, 0.5f));
    }
}

const std::vector<ProceduralVideo>& Catalogue() {
    // Built on first use and constant afterwards, so the pointers Find returns stay valid and can
    // serve as keys in Clip.
    static const std::vector<ProceduralVideo> all = {
        {"balloons", 4.0f, DrawBalloons},
        {"confetti", 2.0f, DrawConfetti},
        {"fireworks", 2.4f, DrawFireworks},
        {"hearts-loop", 1.0f, DrawHearts},
        {"stars-burst", 1.5f, DrawStars},
    };
    return all;
}

}  // namespace

ProceduralVideo::ProceduralVideo(std::string name, float seconds, DrawFn draw)
    : animationName(std::move(name)), seconds(seconds), draw(draw) {}

const ProceduralVideo* ProceduralVideo::Find(std::string_view name) {
    for (const auto& v : Catalogue())
        if (v.animationName == name) return &v;
    return nullptr;
}

std::vector<std::string> ProceduralVideo::Names() {
    std::vector<std::string> names;
    for (const auto& v : Catalogue()) names.push_back(v.animationName);
    std::sort(names.begin(), names.end());
    return names;
}

void ProceduralVideo::Draw(PixelCanvas& canvas, float time) const {
    canvas.Clear();
    // Time past the end wraps into the next pass: the 2.4-second fireworks at 3.0 seconds draw
    // phase 0.25.
    draw(canvas, Frac(time / seconds));
}

std::shared_ptr<const ProceduralVideo::Pictures> ProceduralVideo::Clip(int width, int height, float rate) const {
    using Key = std::tuple<const ProceduralVideo*, int, int, float>;
    static std::map<Key, std::weak_ptr<const Pictures>> made;
    const Key key{this, width, height, rate};
    // The map holds weak references, so a clip is freed with its last holder and drawn again on
    // the next request for that size and rate.
    if (auto held = made[key].lock()) return held;
    // Taking off 1e-4 before rounding up keeps a float error from adding a picture: 2.4 seconds at
    // 30 a second gives 72 even if the product lands a hair above. A very short clip still gets
    // one.
    const long count = std::max(1L, static_cast<long>(std::ceil(seconds * rate - 1e-4)));
    auto pictures = std::make_shared<Pictures>();
    pictures->reserve(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        // Worked out from the index rather than summed up, so rounding errors do not build along
        // the clip.
        const float time = static_cast<float>(i) / rate;
        pictures->push_back(Texture2D::Drawn(width, height, [this, width, height, time](std::vector<Color32>& px) {
            PixelCanvas canvas(width, height, px);
            Draw(canvas, time);
        }));
        pictures->back()->Name = animationName;
    }
    made[key] = pictures;
    return pictures;
}

}  // namespace engine
