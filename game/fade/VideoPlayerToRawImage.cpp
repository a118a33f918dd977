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
    if (image && !image->Picture) image = nullptr;
    // The player's own texture goes on the images as it is: no copy, and the GPU keeps each picture it has
    // seen, so a loop uploads its pictures once.
    for (const engine::Ref<engine::Image>& target : Targets) {
        if (!target) continue;
        if (image && target->sprite != image->Picture) target->sprite = image->Picture;
        target->setEnabled(image != nullptr);
    }
}

}  // namespace Classes::Impl::Fade

TIPSY_COMPONENT(Classes::Impl::Fade::VideoPlayerToRawImage);
