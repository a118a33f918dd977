// A picture held in memory (RGBA bytes, the first row at the bottom) that materials and sprites sample;
// the GL backend uploads it when its version changes. Built-in textures cover what the low-poly art needs
// without image files: plain white and a soft-edged disc for sprites, particles and the joystick.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D : public Asset {
public:
    Texture2D(int width, int height, Color32 fill = Color32(255, 255, 255, 255));

    std::string Name;
    FilterMode Filter = FilterMode::Bilinear;
    TextureWrapMode Wrap = TextureWrapMode::Clamp;

    int width() const { return w; }
    int height() const { return h; }
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    const std::vector<Color32>& Pixels() const {
        if (pendingDraw) DrawNow();
        return pixels;
    }
    std::vector<Color32>& MutablePixels() {
        if (pendingDraw) DrawNow();
        ++changeVersion;
        return pixels;
    }
    // False for a drawn texture whose pixels no one has read yet.
    bool isDrawn() const { return !pendingDraw; }
    // Call after SetPixel calls, so the next draw uploads the new pixels.
    void Apply() { ++changeVersion; }
    unsigned long version() const { return changeVersion; }
    long id() const { return textureId; }

    // A PNG (or other picture stb_image reads) from disk; null with an error line when it cannot be read.
    static std::shared_ptr<Texture2D> Load(const std::string& file);
    // A picture drawn by `draw` the first time its pixels are read (the upload to the GPU, GetPixel, Pixels):
    // one that is never shown, as in a run without a window, costs neither the drawing nor the memory.
    // `draw` gets the pixels, width × height and transparent.
    using DrawFn = std::function<void(std::vector<Color32>& pixels)>;
    static std::shared_ptr<Texture2D> Drawn(int width, int height, DrawFn draw);
    static std::shared_ptr<Texture2D> White();
    // A white disc with a soft rim on a transparent ground.
    static std::shared_ptr<Texture2D> Disc();
    // A white disc outline (a ring), for the joystick's base.
    static std::shared_ptr<Texture2D> Ring();
    // A white icon for the UI: "Star", "Heart", "Check", "Cross" or "Gear"; null for any other name.
    static std::shared_ptr<Texture2D> Icon(const std::string& name);
    // One of the built-in textures by name ("White", "Disc", "Ring" or an icon's); null for any other name.
    static std::shared_ptr<Texture2D> Builtin(const std::string& name);

private:
    void DrawNow() const;

    int w, h;
    mutable std::vector<Color32> pixels;
    mutable DrawFn pendingDraw;
    unsigned long changeVersion = 1;
    long textureId;
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace engine
