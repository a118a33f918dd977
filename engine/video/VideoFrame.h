// One picture of a video player's frame sequence: a PNG (or any image stb_image reads) loaded by content path
// ("videos/heart/01.png") into RGBA pixels, row 0 at the bottom as textures store it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/render/Texture2D.h"

namespace engine {

class VideoFrame : public Asset {
public:
    VideoFrame(int width, int height, std::vector<Color32> pixels);

    int width() const { return picture->width(); }
    int height() const { return picture->height(); }
    const std::vector<Color32>& pixels() const { return picture->Pixels(); }
    // The picture as a texture, shared by every player that shows it.
    const TexturePtr& texture() const { return picture; }

private:
    TexturePtr picture;
};

}  // namespace engine
