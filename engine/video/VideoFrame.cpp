/*
 * Registers, during static initialisation, the loader that turns an image file into a bottom-up
 * RGBA texture; a missing or undecodable file adds an error line and gives a null frame.
 */
#include "engine/video/VideoFrame.h"

#include <stb_image.h>

#include <filesystem>

namespace engine {
namespace {

const bool registered = [] {
    AssetDatabase::RegisterLoader<VideoFrame>([](const std::string& path, AssetDatabase::Errors& errors) {
        std::filesystem::path file = AssetDatabase::Resolve(path);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            errors.push_back(path + ": no such picture file (" + file.string() + ")");
            return std::shared_ptr<VideoFrame>();
        }
        int w = 0, h = 0, channels = 0;
        // The final 4 makes stb_image deliver four channels whatever the file holds, which the row
        // step of w * 4 bytes relies on.
        stbi_uc* bytes = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
        if (!bytes) {
            errors.push_back(path + ": not a picture stb_image can read (" + stbi_failure_reason() + ")");
            return std::shared_ptr<VideoFrame>();
        }
        // Files store the top row first; textures keep the bottom row first.
        std::vector<Color32> pixels(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            // In a picture 4 rows high, y = 0 reads file row 3 and y = 3 reads file row 0.
            const stbi_uc* row = bytes + static_cast<size_t>(h - 1 - y) * w * 4;
            for (int x = 0; x < w; ++x)
                pixels[static_cast<size_t>(y) * w + x] =
                    Color32(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
        }
        stbi_image_free(bytes);
        return std::make_shared<VideoFrame>(w, h, std::move(pixels));
    });
    return true;
}();

}  // namespace

VideoFrame::VideoFrame(int width, int height, std::vector<Color32> pixels)
    : picture(std::make_shared<Texture2D>(width, height)) {
    // Holds the buffer to one value per texel: a short list is padded with default colours, a long
    // one cut.
    pixels.resize(static_cast<size_t>(picture->width()) * picture->height());
    picture->MutablePixels() = std::move(pixels);
}

}  // namespace engine
