// Shows a video player's current picture on UI images (the celebration's animated hearts and confetti): each
// target shows it, and is enabled only while there is a picture.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class VideoPlayer;
}  // namespace engine

namespace Classes::Impl::Fade {

class VideoPlayerToRawImage : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Image>> Targets;

    static void Describe(engine::FieldTable<VideoPlayerToRawImage>& t);
    // Authoring: makes sure the object's own image is among the targets.
    void OnValidate();

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::VideoPlayer> videoPlayer;
};

}  // namespace Classes::Impl::Fade
