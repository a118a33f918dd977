// A font baked into a glyph atlas with stb_truetype (DejaVu Sans Book and Bold), and text layout on it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Font {
public:
    // "Book" or "Bold"; null (with one error line) when the font file cannot be read.
    static const Font* Get(std::string_view name);

    struct PlacedGlyph {
        Rect Quad;  // relative to the line's baseline origin, in pixels at `size`, y up
        Rect Uv;
        float Advance = 0;
    };
    // Glyph of a code point drawn at `size` pixels; unknown code points give '?'.
    PlacedGlyph Glyph(unsigned codepoint, float size) const;
    float LineHeight(float size) const;
    float Ascent(float size) const;
    float Measure(std::string_view utf8, float size) const;  // width of one line
    const Texture2D& Atlas() const { return *atlas; }

    ~Font();

private:
    Font() = default;
    bool Load(const std::string& file);
    struct Baked;
    std::unique_ptr<Baked> baked;
    std::vector<unsigned char> ttf;
    std::shared_ptr<Texture2D> atlas;
};

// Decodes UTF-8 into code points; broken bytes become U+FFFD.
std::vector<unsigned> DecodeUtf8(std::string_view text);

}  // namespace engine
