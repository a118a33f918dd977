/*
 * Keeps an effect's logical state apart from what is heard: Stop marks it inactive at once but
 * leaves the source sounding until a scheduled event halts it, and Play withdraws that event.
 * Calls that would not change the state return early, so repeated stops do not pile up events.
 * Update separately switches the source off and on with the time scale.
 */
#include "framework/sound/LoopableSoundFx.h"

#include "engine/core/Time.h"

namespace Classes::Core::Sound {

void LoopableSoundFx::Describe(engine::FieldTable<LoopableSoundFx>& t) {
    t.Field("AudioSource", &LoopableSoundFx::AudioSource);
    t.Field("StopWhenTimeScaleZero", &LoopableSoundFx::StopWhenTimeScaleZero);
    t.Field("PlayOnStart", &LoopableSoundFx::PlayOnStart);
    t.Action("Play", &LoopableSoundFx::Play);
    t.Action("Stop", &LoopableSoundFx::Stop);
}

void LoopableSoundFx::Play() {
    if (isActive) return;
    // Without this, the event of an earlier Stop would silence the loop that is being resumed.
    if (currentStopEvent) GameScheduler::Cancel(currentStopEvent);
    if (AudioSource) {
        AudioSource->Loop = true;
        if (!AudioSource->isPlaying()) AudioSource->Play();
    }
    isActive = true;
}

void LoopableSoundFx::Stop() {
    if (!isActive) return;
    float remaining = StopMargin;
    if (AudioSource) {
        AudioSource->Loop = false;
        float length = AudioSource->Clip ? AudioSource->Clip->length() : 0.0f;
        // A 10 s clip that has reached 7.5 s gives 10 - 7.5 + 0.1 = 2.6 s.
        remaining = length - AudioSource->time() + StopMargin;
    }
    engine::Ref<engine::AudioSource> source = AudioSource;
    engine::Ref<LoopableSoundFx> self = this;
    currentStopEvent = GameScheduler::Schedule(remaining, [self, source] {
        if (self) self->currentStopEvent.reset();
        if (source) source->Stop();
    });
    isActive = false;
}

void LoopableSoundFx::Start() {
    if (PlayOnStart) Play();
}

void LoopableSoundFx::Update() {
    if (!AudioSource) return;
    if (!StopWhenTimeScaleZero) return;
    if (engine::Time::timeScale() < 0.001f) {
        if (AudioSource->enabled()) AudioSource->setEnabled(false);
        return;
    }
    if (!AudioSource->enabled()) {
        AudioSource->setEnabled(true);
        // An effect stopped before or during the freeze is enabled again but not restarted.
        if (isActive) AudioSource->Play();
    }
}

}  // namespace Classes::Core::Sound

TIPSY_COMPONENT(Classes::Core::Sound::LoopableSoundFx);
