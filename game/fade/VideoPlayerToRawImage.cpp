#include "game/fade/VideoPlayerToRawImage.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"

namespace Classes::Impl::Fade {

void VideoPlayerToRawImage::Describe(engine::FieldTable<VideoPlayerToRawImage>& t) {
    t.Field("Targets", &VideoPlayerToRawImage::Targets);
}

void VideoPlayerToRawImage::OnValidate() {
    engine::Image* own = GetComponent<engine::Image>();
    if (!own) return;
    if (std::find(Targets.begin(), Targets.end(), engine::Ref<engine::Image>(own)) == Targets.end())
        Targets.emplace_back(own);
}

void VideoPlayerToRawImage::Awake() {
    videoPlayer = GetComponent<engine::VideoPlayer>();
}

void VideoPlayerToRawImage::Update() {
    const engine::VideoImage* image = videoPlayer ? videoPlayer->texture() : nullptr;
    if (image && image->Width > 0 && image->Height > 0) {
        if (!picture || picture->width() != image->Width || picture->height() != image->Height) {
            picture = std::make_shared<engine::Texture2D>(image->Width, image->Height);
            uploadedVersion = 0;
        }
        if (uploadedVersion != image->Version) {
            picture->MutablePixels() = image->Pixels;
            uploadedVersion = image->Version;
        }
    } else {
        image = nullptr;
    }
    for (const engine::Ref<engine::Image>& target : Targets) {
        if (!target) continue;
        if (image) target->sprite = picture;
        target->setEnabled(image != nullptr);
    }
}

}  // namespace Classes::Impl::Fade

TIPSY_COMPONENT(Classes::Impl::Fade::VideoPlayerToRawImage);
