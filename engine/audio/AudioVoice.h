// One sound playing on one mixer channel, owned by an AudioSource. Its position runs on the engine's clock,
// so a sound ends at the same game time on a real device, on the dummy driver or with no output at all; the
// mixer follows the voice, never the other way round.
#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioClip;

class AudioVoice {
public:
    struct Settings {
        float Volume = 1;  // 0..1, already scaled by the source
        float Pitch = 1;   // playback rate, 0.05..8
        bool Loop = false;
    };

    AudioVoice() = default;
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    // Plays `clip` from its start, after `delay` seconds (0: at once), replacing what the voice played.
    void Start(std::shared_ptr<const AudioClip> clip, const Settings& settings, float delay);
    void Stop();
    // Holds or resumes the sound where it is; a held sound is not playing.
    void SetPaused(bool value);
    // Takes changed settings. A new pitch re-renders the sound and goes on from the same point of the clip;
    // turning looping off lets the current pass finish.
    void Apply(const Settings& settings);
    // Moves the sound on by `seconds` of engine time. Nothing moves in the frame the sound was started.
    void Advance(float seconds);
    // Jumps to a point of the clip, in seconds.
    void Seek(float seconds);

    // Waiting for its delay, playing or held.
    bool active() const { return state != State::Idle; }
    bool playing() const { return state == State::Delayed || state == State::Playing; }
    bool held() const { return state == State::Paused; }
    // Seconds into the clip (0 while waiting for the delay).
    float time() const { return position; }
    const AudioClip* clip() const { return clipRef.get(); }
    // The mixer channel, -1 when the sound is silent (no device, no free channel, or not started yet).
    int channel() const { return mixChannel; }
    // The rendered sound the mixer plays (tests compare lengths across pitches).
    const AudioChunk* chunk() const { return rendered.get(); }

private:
    enum class State { Idle, Delayed, Playing, Paused };
    void StartMixer(bool fromPassStart);
    void ReleaseMixer();
    void ExpireAtPassEnd();

    std::shared_ptr<const AudioClip> clipRef;
    Settings current;
    State state = State::Idle;
    State heldFrom = State::Idle;  // what a held sound goes back to
    float position = 0;
    float delayLeft = 0;
    long startedFrame = -1;
    int mixChannel = -1;
    long channelGeneration = 0;
    bool mixerLooping = false;  // the mixer repeats the chunk by itself
    bool expiring = false;      // the mixer will stop at the end of this pass
    std::shared_ptr<const AudioChunk> rendered;
    std::shared_ptr<const AudioChunk> slice;
};

}  // namespace engine
