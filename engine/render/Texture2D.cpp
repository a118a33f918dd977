/*
 * Keeps a picture's pixels in memory and fills them from a file, a formula or a drawing put off
 * until needed. Code that touches the pixels first runs a pending drawing, so callers never see
 * the empty buffer. The version tells users of the texture that the pixels changed:
 * MutablePixels() and Apply() raise it, SetPixel() does not. White, Disc and Ring are each made
 * once and shared, so an edit to one shows wherever it is used.
 */
#include "engine/render/Texture2D.h"

#include <stb_image.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"

namespace engine {

namespace {
long NextTextureId() {
    static std::atomic<long> next{0};
    return ++next;
}

// A white shape on transparent ground whose alpha is coverage(distance from centre in radii).
template <class F>
std::shared_ptr<Texture2D> Radial(const char* name, int size, F coverage) {
    auto t = std::make_shared<Texture2D>(size, size, Color32(255, 255, 255, 0));
    t->Name = name;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres: with size 128, x = 0 gives -0.9921875. The second argument
            // of coverage, 2 / size, is one pixel's width in radii.
            float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            float a = Mathf::Clamp01(coverage(std::sqrt(dx * dx + dy * dy), 2.0f / size));
            t->SetPixel(x, y, Color32(255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))));
        }
    }
    t->Apply();
    return t;
}
}  // namespace

// Sizes below 1 become 1, so there is at least one pixel. pixels is sized from w and h, which must
// stay declared before it.
Texture2D::Texture2D(int width, int height, Color32 fill)
    : w(std::max(width, 1)),
      h(std::max(height, 1)),
      pixels(size_t(w) * h, fill),
      textureId(NextTextureId()) {}

Color32 Texture2D::GetPixel(int x, int y) const {
    // Reads outside the picture return the nearest edge pixel, while SetPixel ignores writes
    // there.
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return Pixels()[size_t(y) * w + x];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    // A pending drawing must run first: the buffer is still empty, and drawing later would wipe
    // this pixel.
    if (pendingDraw) DrawNow();
    pixels[size_t(y) * w + x] = c;
}

std::shared_ptr<Texture2D> Texture2D::Drawn(int width, int height, DrawFn draw) {
    // The constructor makes a single pixel, dropped below; the real size is set by hand so width()
    // and height() are right before anything is drawn.
    auto t = std::make_shared<Texture2D>(0, 0);
    t->w = std::max(width, 1);
    t->h = std::max(height, 1);
    t->pixels.clear();
    t->pendingDraw = std::move(draw);
    return t;
}

void Texture2D::DrawNow() const {
    // Taken out and cleared before it runs, so a drawing that reads this texture does not start
    // itself again.
    DrawFn draw = std::move(pendingDraw);
    pendingDraw = nullptr;
    pixels.assign(size_t(w) * h, Color32(0, 0, 0, 0));
    if (draw) draw(pixels);
    pixels.resize(size_t(w) * h);  // whatever the drawing did, the size stays
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(file + ": cannot open the picture");
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int width = 0, height = 0, channels = 0;
    // Picture files start at the top row, this class at the bottom one. The switch is global to
    // stb_image and stays on for later loads.
    stbi_set_flip_vertically_on_load(1);
    unsigned char* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!data) {
        Log::Error(file + ": not a picture stb_image can read (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    auto t = std::make_shared<Texture2D>(width, height);
    t->Name = file;
    std::copy_n(reinterpret_cast<const Color32*>(data), size_t(width) * height, t->MutablePixels().begin());
    stbi_image_free(data);
    return t;
}

std::shared_ptr<Texture2D> Texture2D::White() {
    static auto t = [] {
        auto w = std::make_shared<Texture2D>(4, 4);
        w->Name = "White";
        w->Filter = FilterMode::Point;
        return w;
    }();
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Disc() {
    // Alpha falls from 1 to 0 over the outer two pixels: at size 128 it is 0.5 at d = 0.984375.
    static auto t = Radial("Disc", 128, [](float d, float px) { return (1 - d) / (2 * px); });
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Ring() {
    static auto t = Radial("Ring", 256, [](float d, float px) {
        float outer = (1 - d) / (2 * px), inner = (d - 0.86f) / (2 * px);
        // The lower of the two ramps wins, leaving a band from 0.86 to 1 radii that is soft at
        // both edges.
        return std::min(outer, inner);
    });
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Builtin(const std::string& name) {
    if (name == "White") return White();
    if (name == "Disc") return Disc();
    if (name == "Ring") return Ring();
    return Icon(name);
}

}  // namespace engine
