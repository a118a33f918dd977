// One celebration: the root of a group of tweened pictures and frame-sequence clips. Playing it switches the
// group on and restarts its animations and clips on the next frame; stopping pauses them and switches it off.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/video/VideoPlayer.h"
#include "framework/sound/SoundData.h"

namespace Classes::UI {

class UIMLGScene : public engine::Behaviour {
public:
    // Played as the scene starts (our addition: a popper, a whoosh); nothing without a clip.
    Core::Sound::SoundData Sound;

    static void Describe(engine::FieldTable<UIMLGScene>& t);
    void Awake() override;

    const std::vector<engine::Ref<engine::TweenAnimation>>& Tweens() const { return tweens; }
    const std::vector<engine::Ref<engine::VideoPlayer>>& VideoPlayers() const { return videoPlayers; }

    void Play();
    void Stop();
    // Collects the animations and clips of the active descendants, once.
    void InitializeIfNeeded();

private:
    std::vector<engine::Ref<engine::TweenAnimation>> tweens;
    std::vector<engine::Ref<engine::VideoPlayer>> videoPlayers;
    bool isInitialized = false;
};

}  // namespace Classes::UI
