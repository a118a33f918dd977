// Screen-space quads gathered for the overlay pass, drawn over the finished picture (after image effects)
// in the order they were added. Positions are pixels from the bottom-left corner of the screen.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct OverlayQuad {
    Vector2 Corners[4];  // bottom-left, top-left, top-right, bottom-right
    Vector2 Uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    Color Tint = Color::white();
    const Texture2D* Texture = nullptr;  // null: plain colour
    // A rounded rectangle cut out of the quad: pixels outside Shape (corners rounded by CornerRadius) are
    // transparent, with an edge Softness pixels wide (a soft shadow is a blurred shape under its panel).
    // Both 0: the whole quad is drawn.
    Rect Shape;
    float CornerRadius = 0;
    float Softness = 0;
    // The texture is a one-channel atlas (glyphs): its red channel is the coverage, the colour is Tint.
    bool AlphaFromRed = false;
};

class OverlayBatch {
public:
    void Add(const OverlayQuad& quad) { quads.push_back(quad); }
    // An axis-aligned quad; uv picks the part of the texture (0..1).
    // Returns the quad so callers can set its shape or atlas flag.
    OverlayQuad& AddRect(Rect pixels, Color tint, const Texture2D* texture = nullptr,
                         Rect uv = Rect(0, 0, 1, 1));
    const std::vector<OverlayQuad>& Quads() const { return quads; }
    void Clear() { quads.clear(); }

private:
    std::vector<OverlayQuad> quads;
};

}  // namespace engine
