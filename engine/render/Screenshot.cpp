/*
 * Reads single pixels of a stored picture and writes the whole of it to a PNG file.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

Color32 Screenshot::GetPixel(int x, int y) const {
    if (pixels.empty()) return {};
    // Coordinates outside the picture read the nearest edge: in a picture 4 wide, x = 9 reads
    // column 3.
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return pixels[size_t(y) * w + x];
}

bool Screenshot::WritePng(const std::string& path) const {
    if (pixels.empty()) {
        Log::Error("Screenshot: nothing to write to " + path + " (no picture was read)");
        return false;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // The error code is not checked here; a folder that could not be made shows up as a failed
    // write below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // PNG rows run top to bottom; ours bottom to top.
    std::vector<Color32> flipped(pixels.size());
    // With h = 3, output row 0 takes stored row 2.
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels.begin() + size_t(h - 1 - y) * w, w, flipped.begin() + size_t(y) * w);
    if (!stbi_write_png(path.c_str(), w, h, 4, flipped.data(), w * 4)) {
        Log::Error("Screenshot: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace engine
