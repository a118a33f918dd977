// Turns an audio source into a loop that starts and stops without a cut: a stop lets the current pass play
// to its end, and a start during that last pass carries on looping. The loop falls silent while the game's
// time stands still and starts again from the top when time runs again.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/flow/GameScheduler.h"

namespace Classes::Core::Sound {

class LoopableSoundFx : public engine::Behaviour {
public:
    static constexpr float StopMargin = 0.1f;  // seconds past the end of the pass

    engine::Ref<engine::AudioSource> AudioSource;
    bool StopWhenTimeScaleZero = true;
    bool PlayOnStart = false;  // our addition: a scene's music starts with it, no call bound

    static void Describe(engine::FieldTable<LoopableSoundFx>& t);

    bool IsActive() const { return isActive; }
    void SetIsActive(bool value) { isActive = value; }
    bool IsStopPending() const { return static_cast<bool>(currentStopEvent); }

    void Play();
    void Stop();
    void Start() override;
    void Update() override;

private:
    bool isActive = false;
    DelayedEventRef currentStopEvent;
};

}  // namespace Classes::Core::Sound
