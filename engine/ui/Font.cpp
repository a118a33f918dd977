/*
 * Loads a font file once per name, packs its glyphs into one square atlas at a fixed bake size,
 * and answers layout questions by scaling the baked numbers to the size asked for. Get is the way
 * in: it loads on first use and keeps the result for the rest of the run. Text is decoded to code
 * points first, and Measure adds up the same advances that Glyph reports, so measured and placed
 * text agree.
 */
#include "engine/ui/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kAtlasSize = 1024;
constexpr float kBakeSize = 64;
constexpr int kFirst = 32, kCount = 224;  // printable ASCII and Latin-1

const char* FileFor(std::string_view name) {
    if (name == "Bold") return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

}  // namespace

struct Font::Baked {
    stbtt_fontinfo info;
    stbtt_packedchar chars[kCount];
    float ascent = 0, descent = 0, lineGap = 0;  // at kBakeSize
};

// Defined here because the unique_ptr to Baked needs the complete type to delete it.
Font::~Font() = default;

const Font* Font::Get(std::string_view name) {
    static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
    auto it = fonts.find(name);
    if (it != fonts.end()) return it->second.get();
    std::unique_ptr<Font> f(new Font());
    if (!f->Load(FileFor(name))) f.reset();
    // A failed load is stored as null too, so later requests for that name return at once without
    // reading the file or logging again.
    return fonts.emplace(std::string(name), std::move(f)).first->second.get();
}

bool Font::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // The bytes stay in a member because the stb font info points into them rather than copying
    // them.
    ttf.assign(std::istreambuf_iterator<char>(in), {});
    baked = std::make_unique<Baked>();
    if (ttf.empty() || !stbtt_InitFont(&baked->info, ttf.data(), 0)) {
        Log::Error("Font: cannot read " + file + " (is fonts-dejavu-core installed?)");
        return false;
    }
    std::vector<unsigned char> alpha(kAtlasSize * kAtlasSize);
    stbtt_pack_context pc;
    // Two pixels of padding keep neighbouring glyphs from bleeding into each other when sampled.
    stbtt_PackBegin(&pc, alpha.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr);
    stbtt_PackSetOversampling(&pc, 1, 1);
    stbtt_PackFontRange(&pc, ttf.data(), 0, kBakeSize, kFirst, kCount, baked->chars);
    stbtt_PackEnd(&pc);
    int a, d, g;
    stbtt_GetFontVMetrics(&baked->info, &a, &d, &g);
    float s = stbtt_ScaleForPixelHeight(&baked->info, kBakeSize);
    baked->ascent = a * s;
    baked->descent = d * s;
    baked->lineGap = g * s;
    // The texture's first row is at the bottom; stb packs from the top.
    atlas = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize, Color32(255, 255, 255, 0));
    atlas->Name = "FontAtlas";
    auto& px = atlas->MutablePixels();
    for (int y = 0; y < kAtlasSize; ++y)
        for (int x = 0; x < kAtlasSize; ++x)
            px[static_cast<size_t>((kAtlasSize - 1 - y) * kAtlasSize + x)] =
                Color32(255, 255, 255, alpha[static_cast<size_t>(y * kAtlasSize + x)]);
    return true;
}

Font::PlacedGlyph Font::Glyph(unsigned cp, float size) const {
    // Must come before the table lookup, which has entries only for code points 32 to 255. 'A' is
    // 65 and lands at index 33.
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    const stbtt_packedchar& c = baked->chars[cp - kFirst];
    float k = size / kBakeSize;
    PlacedGlyph g;
    // stb's offsets are y down from the baseline; flip to y up.
    g.Quad = Rect(c.xoff * k, -c.yoff2 * k, (c.xoff2 - c.xoff) * k, (c.yoff2 - c.yoff) * k);
    // Texture rows run bottom up, so the glyph's top (y0 in stb) is the higher v.
    g.Uv = Rect(c.x0 / float(kAtlasSize), 1 - c.y1 / float(kAtlasSize), (c.x1 - c.x0) / float(kAtlasSize),
                (c.y1 - c.y0) / float(kAtlasSize));
    g.Advance = c.xadvance * k;
    return g;
}

float Font::LineHeight(float size) const {
    // stb gives descent as a negative number below the baseline, so subtracting it adds to the
    // height.
    return (baked->ascent - baked->descent + baked->lineGap) * size / kBakeSize;
}

float Font::Ascent(float size) const { return baked->ascent * size / kBakeSize; }

float Font::Measure(std::string_view utf8, float size) const {
    float w = 0;
    for (unsigned cp : DecodeUtf8(utf8)) w += Glyph(cp, size).Advance;
    return w;
}

std::vector<unsigned> DecodeUtf8(std::string_view s) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length; 0 marks a byte that cannot start one,
        // such as a stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            // Steps over one byte only, so decoding picks up again at the next valid lead byte. A
            // sequence cut off by the end of the text gives one U+FFFD for each byte left.
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte. For C3 A9, len is 2 and the mask
        // 0x1F, leaving 3; shifting by 6 and adding 0x29 gives 0xE9.
        unsigned cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

}  // namespace engine
