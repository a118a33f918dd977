// The pixels of a rendered picture (RGBA, the bottom row first, as the GPU reads them) and their PNG file.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class Screenshot {
public:
    Screenshot() = default;
    Screenshot(int width, int height) : w(width), h(height), pixels(size_t(width) * height) {}

    int width() const { return w; }
    int height() const { return h; }
    bool empty() const { return pixels.empty(); }
    // (0, 0) is the bottom-left pixel.
    Color32 GetPixel(int x, int y) const;
    std::vector<Color32>& Pixels() { return pixels; }
    const std::vector<Color32>& Pixels() const { return pixels; }

    // Writes a PNG (top row first, as pictures are stored); false with an error line on failure.
    bool WritePng(const std::string& path) const;

private:
    int w = 0, h = 0;
    std::vector<Color32> pixels;
};

}  // namespace engine
