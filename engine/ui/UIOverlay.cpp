/*
 * Turns the frame's draw commands into quads for the overlay batch, in list order, which is back
 * to front. A glyph command gives one quad per glyph. A shape gives an optional shadow quad first
 * and then its body: one rectangle, cropped together with its texture coordinates when partly
 * filled, or a fan of triangles for a radial fill. The rounded outline travels in the quad's
 * Shape, CornerRadius and Softness, apart from the area the quad covers.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/OverlayBatch.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

constexpr float kTau = 6.28318531f;

// Where a ray from the rectangle's centre at `angle` (radians, 0 = +x, counter-clockwise) leaves it.
Vector2 EdgePoint(const Rect& r, float angle) {
    Vector2 c = r.center();
    float dx = std::cos(angle), dy = std::sin(angle);
    float hx = r.width / 2, hy = r.height / 2;
    // The ray reaches a vertical side at tx and a horizontal one at ty, and the nearer wins. In a
    // 200 × 100 rectangle, angle 0 gives tx = 100 and ty = 1e9, the middle of the right side. The
    // 1e-6 test avoids dividing by zero for a ray parallel to a side.
    float tx = std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e9f;
    float ty = std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e9f;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

Vector2 UvOf(const Rect& r, Vector2 p) {
    return {r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? (p.y - r.y) / r.height : 0};
}

void AddRadial(const UIDrawCommand& c, OverlayBatch& batch) {
    // The radial fill as a fan of triangles (quads with two equal corners) from the centre.
    static const float startAngles[] = {-kTau / 4, 0, kTau / 4, kTau / 2};  // bottom, right, top, left
    float start = startAngles[std::clamp(c.FillOrigin, 0, 3)];
    // With y up, clockwise is a negative angle.
    float sweep = kTau * c.FillAmount * (c.FillClockwise ? -1.0f : 1.0f);
    // A full turn takes 48 triangles and a quarter 12, so each spans at most 7.5 degrees.
    int steps = std::max(1, static_cast<int>(std::ceil(48 * c.FillAmount)));
    Vector2 centre = c.Screen.center();
    for (int i = 0; i < steps; ++i) {
        Vector2 a = EdgePoint(c.Screen, start + sweep * i / steps);
        Vector2 b = EdgePoint(c.Screen, start + sweep * (i + 1) / steps);
        OverlayQuad q;
        q.Corners[0] = centre;
        q.Corners[1] = a;
        q.Corners[2] = b;
        q.Corners[3] = b;
        for (int k = 0; k < 4; ++k) q.Uv[k] = UvOf(c.Screen, q.Corners[k]);
        q.Tint = c.Tint;
        q.Texture = c.Image;
        batch.Add(q);
    }
}

void AddShape(const UIDrawCommand& c, OverlayBatch& batch) {
    if (c.ShadowSize > 0 && c.ShadowColor.a > 0) {
        // A blurred copy of the shape, a little lower, under it.
        Rect s(c.Screen.x, c.Screen.y - c.ShadowSize * 0.5f, c.Screen.width, c.Screen.height);
        // Grown by the shadow size on every side to leave room for the blur around the shape.
        Rect quad(s.x - c.ShadowSize, s.y - c.ShadowSize, s.width + 2 * c.ShadowSize, s.height + 2 * c.ShadowSize);
        OverlayQuad& q = batch.AddRect(quad, c.ShadowColor);
        q.Shape = s;
        q.CornerRadius = c.CornerRadius;
        q.Softness = c.ShadowSize;
    }
    if (c.Tint.a <= 0) return;
    if (c.Filled && c.FillMethod == UIFillMethod::Radial360) return AddRadial(c, batch);
    Rect r = c.Screen;
    Rect uv(0, 0, 1, 1);
    if (c.Filled) {
        float f = c.FillAmount;
        if (c.FillMethod == UIFillMethod::Horizontal) {
            float w = r.width * f;
            // Filling from the right shifts the left edge and the texture alike: at width 200 and
            // f = 0.25 the quad starts 150 pixels in and shows u from 0.75 to 1.
            if (c.FillOrigin == 1) r.x += r.width - w, uv.x = 1 - f;
            r.width = w;
            uv.width = f;
        } else {
            float h = r.height * f;
            if (c.FillOrigin == 1) r.y += r.height - h, uv.y = 1 - f;
            r.height = h;
            uv.height = f;
        }
        if (r.width <= 0 || r.height <= 0) return;
    }
    OverlayQuad& q = batch.AddRect(r, c.Tint, c.Image, uv);
    if (c.CornerRadius > 0) {
        // The shape stays the whole rectangle, so a partly filled bar keeps its rounded ends.
        q.Shape = c.Screen;
        // Half the shorter side is the largest radius whose corners do not overlap.
        q.CornerRadius = std::min(c.CornerRadius, std::min(c.Screen.width, c.Screen.height) / 2);
        q.Softness = 1;
    }
}

}  // namespace

void AppendToOverlay(const UIDrawList& list, OverlayBatch& batch) {
    for (const UIDrawCommand& c : list.Commands) {
        if (c.Type == UIDrawCommand::Kind::Shape) {
            AddShape(c, batch);
            continue;
        }
        for (const UIGlyphQuad& g : c.Glyphs) batch.AddRect(g.Screen, c.Tint, c.Atlas, g.Uv);
    }
}

}  // namespace engine
