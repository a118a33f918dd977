// What the UI asks the renderer to draw this frame, in screen pixels with y up, back to front.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class UIFillMethod { Horizontal, Vertical, Radial360 };

struct UIGlyphQuad {
    Rect Screen;  // pixels, y up
    Rect Uv;      // in the atlas, 0..1, y up
};

struct UIDrawCommand {
    enum class Kind { Shape, Glyphs };
    Kind Type = Kind::Shape;
    Rect Screen;
    Color Tint = Color::white();
    // Shapes: a rounded rectangle, optionally textured, optionally cut by a fill.
    float CornerRadius = 0;  // pixels
    float ShadowSize = 0;    // pixels of soft shadow below the shape
    Color ShadowColor{0, 0, 0, 0.25f};
    const Texture2D* Image = nullptr;
    bool Filled = false;
    UIFillMethod FillMethod = UIFillMethod::Horizontal;
    int FillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
    float FillAmount = 1;
    bool FillClockwise = true;
    // Glyphs: quads into a single-channel atlas.
    const Texture2D* Atlas = nullptr;
    std::vector<UIGlyphQuad> Glyphs;
};

struct UIDrawList {
    std::vector<UIDrawCommand> Commands;
    void Clear() { Commands.clear(); }
};

}  // namespace engine
