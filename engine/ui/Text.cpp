/*
 * Lays out a string as glyph quads and adds them to the UI draw list. Emit splits the text with
 * Lines, places the block and each line by the alignment, and walks the code points with a pen
 * position in local canvas units, converting each quad to screen pixels through the rectangle's
 * placement. An outline is drawn as shifted copies of the same glyphs.
 */
#include "engine/ui/Text.h"

#include "engine/core/FieldCodecs.h"
#include "engine/ui/Font.h"

namespace engine {

void Text::Describe(FieldTable<Text>& t) {
    t.Include<Graphic>();
    t.Field("text", &Text::text);
    t.Field("font", &Text::font);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("wrap", &Text::wrap);
    t.Field("lineSpacing", &Text::lineSpacing);
    t.Field("outline", &Text::outline);
    t.Field("outlineColor", &Text::outlineColor);
    t.Field("outlineDistance", &Text::outlineDistance);
}

// The width of the widest line between newlines, with wrapping left out of account; 0 when the
// font is not found.
float Text::preferredWidth() const {
    const Font* f = Font::Get(font);
    if (!f) return 0;
    float w = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view line(text.data() + start, (nl == std::string::npos ? text.size() : nl) - start);
        w = std::max(w, f->Measure(line, fontSize));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return w;
}

// Wraps greedily at spaces: if "aa bb" fits and "aa bb cc" does not, the lines are "aa bb" and
// "cc". A single word wider than the rectangle stays whole on its own line. Spaces at the start of
// a wrapped paragraph are dropped, and empty text still yields one empty line.
std::vector<std::string> Text::Lines(float width) const {
    std::vector<std::string> lines;
    const Font* f = Font::Get(font);
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!wrap || !f) {
            lines.push_back(para);
        } else {
            std::string current;
            size_t i = 0;
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                std::string candidate = current.empty() ? word : current + " " + word;
                if (!current.empty() && f->Measure(candidate, fontSize) > width) {
                    lines.push_back(current);
                    current = word;
                } else {
                    current = candidate;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            lines.push_back(current);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

void Text::Emit(UIDrawList& list, float alpha) const {
    RectTransform* rt = rectTransform();
    const Font* f = Font::Get(font);
    if (!rt || !f || text.empty()) return;
    Rect local = rt->rect();
    UIPlacement place = rt->ScreenPlacement();
    auto lines = Lines(local.width);
    float lineH = f->LineHeight(fontSize) * lineSpacing;
    float blockH = lineH * static_cast<float>(lines.size());
    // Alignment 5 gives column 2 and row 1: right and middle.
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // Top of the block in local units (y up).
    float top = row == 0 ? local.yMax() : row == 1 ? local.center().y + blockH / 2 : local.yMin() + blockH;

    UIDrawCommand cmd;
    cmd.Type = UIDrawCommand::Kind::Glyphs;
    cmd.Atlas = &f->Atlas();
    cmd.Tint = color;
    cmd.Tint.a *= alpha;
    cmd.Screen = rt->ScreenRect();
    for (size_t li = 0; li < lines.size(); ++li) {
        float w = f->Measure(lines[li], fontSize);
        float x = col == 0 ? local.xMin() : col == 1 ? local.center().x - w / 2 : local.xMax() - w;
        float baseline = top - lineH * static_cast<float>(li) - f->Ascent(fontSize) * lineSpacing;
        for (unsigned cp : DecodeUtf8(lines[li])) {
            Font::PlacedGlyph g = f->Glyph(cp, fontSize);
            Vector2 a = place.Apply({x + g.Quad.x, baseline + g.Quad.y});
            Vector2 b = place.Apply({x + g.Quad.xMax(), baseline + g.Quad.yMax()});
            // Glyphs without width add no quad, but their advance still moves the pen.
            if (g.Quad.width > 0) cmd.Glyphs.push_back({Rect(a.x, a.y, b.x - a.x, b.y - a.y), g.Uv});
            x += g.Advance;
        }
    }
    // A fully transparent text colour drops the outline as well.
    if (cmd.Glyphs.empty() || cmd.Tint.a <= 0) return;
    if (outline) {
        // The distance becomes pixels through the x scale, used for both directions. The four
        // copies enter the list before the fill, so drawing in list order leaves the fill on top.
        float d = outlineDistance * place.Scale.x;
        for (Vector2 off : {Vector2(d, 0), Vector2(-d, 0), Vector2(0, d), Vector2(0, -d)}) {
            UIDrawCommand o = cmd;
            o.Tint = outlineColor;
            o.Tint.a *= alpha;
            for (auto& g : o.Glyphs) {
                g.Screen.x += off.x;
                g.Screen.y += off.y;
            }
            list.Commands.push_back(std::move(o));
        }
    }
    list.Commands.push_back(std::move(cmd));
}

}  // namespace engine

TIPSY_COMPONENT(engine::Text);
