/*
 * Keeps a sound's state and position on engine time and sends the mixer matching commands. Start
 * leads to Delayed or Playing, and Advance then moves the position, ends the sound or wraps it.
 * StartMixer hands the mixer a whole chunk or a slice of it, and a failure there leaves the voice
 * running silently.
 */
#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// The mixer's clock and the engine's drift apart by up to a frame; a pass that ends a little early is
// inaudible, one that runs over lets the start of the next pass blip before the voice halts it.
constexpr float kExpiryMargin = 0.01f;

bool SamePitch(float a, float b) {
    return std::lround(a * 1000.0f) == std::lround(b * 1000.0f);
}

}  // namespace

AudioVoice::~AudioVoice() {
    ReleaseMixer();
}

void AudioVoice::Start(std::shared_ptr<const AudioClip> clip, const Settings& settings, float delay) {
    Stop();
    if (!clip) return;
    clipRef = std::move(clip);
    current = settings;
    // Advance skips this frame, as its elapsed time passed before the sound began.
    startedFrame = Time::frameCount();
    if (delay > 0) {
        state = State::Delayed;
        delayLeft = delay;
        return;
    }
    state = State::Playing;
    StartMixer(true);
}

void AudioVoice::Stop() {
    ReleaseMixer();
    clipRef.reset();
    state = heldFrom = State::Idle;
    position = delayLeft = 0;
}

void AudioVoice::SetPaused(bool value) {
    AudioDevice& device = AudioDevice::Get();
    if (value && playing()) {
        heldFrom = state;
        state = State::Paused;
        if (mixChannel >= 0) device.SetChannelPaused(mixChannel, true);
    } else if (!value && state == State::Paused) {
        state = heldFrom;
        startedFrame = Time::frameCount();
        if (mixChannel >= 0) device.SetChannelPaused(mixChannel, false);
        if (expiring) ExpireAtPassEnd();  // the mixer's expiry ran on while the sound was held
    }
}

// The new settings are stored even while the voice waits for its delay, so StartMixer finds them
// later.
void AudioVoice::Apply(const Settings& settings) {
    Settings before = current;
    current = settings;
    if (state == State::Idle) return;
    const bool sounding = state == State::Playing || (state == State::Paused && heldFrom == State::Playing);
    if (!SamePitch(before.Pitch, settings.Pitch)) {
        // The restart also sends the current volume and loop flag, so the steps below are not
        // needed.
        if (sounding) StartMixer(false);
        return;
    }
    if (mixChannel < 0) return;
    AudioDevice& device = AudioDevice::Get();
    if (before.Volume != settings.Volume) device.SetChannelVolume(mixChannel, settings.Volume);
    if (before.Loop == settings.Loop) return;
    if (!settings.Loop && mixerLooping) {
        ExpireAtPassEnd();
    } else if (settings.Loop && expiring) {
        device.Expire(mixChannel, 0);
        expiring = false;
    }
}

void AudioVoice::Advance(float seconds) {
    if (state == State::Idle || state == State::Paused) return;
    if (startedFrame == Time::frameCount()) return;
    if (state == State::Delayed) {
        delayLeft -= seconds;
        if (delayLeft > 0) return;
        // The part of the frame left after the delay counts as playing time: with 0.010 s to wait
        // and a step of 0.016 s, the sound moves on by 0.006 s.
        seconds = -delayLeft;
        delayLeft = 0;
        state = State::Playing;
        StartMixer(true);
    }
    const float length = clipRef->length();
    position += seconds * current.Pitch;
    if (position < length) return;
    // A looping clip without length stops too, since fmod by zero would give no usable position.
    if (!current.Loop || length <= 0) {
        Stop();
        return;
    }
    position = std::fmod(position, length);
    // A mixer that was not told to repeat (the sound started part-way, or looping came on late) starts over
    // here, this time repeating by itself.
    if (!mixerLooping) StartMixer(true);
}

void AudioVoice::Seek(float seconds) {
    if (!clipRef) return;
    position = std::clamp(seconds, 0.0f, clipRef->length());
    if (state == State::Playing || (state == State::Paused && heldFrom == State::Playing)) StartMixer(false);
}

void AudioVoice::StartMixer(bool fromPassStart) {
    AudioDevice& device = AudioDevice::Get();
    if (!device.Open()) return;
    // A channel number from an earlier opening is dead, so it is replaced and not released. If
    // none is free, mixerLooping stays false on a fresh start and a looping voice tries again at
    // each pass end.
    if (mixChannel < 0 || channelGeneration != device.generation()) {
        mixChannel = device.AcquireChannel();
        channelGeneration = device.generation();
    }
    if (mixChannel < 0) return;
    auto chunk = device.ChunkFor(clipRef, current.Pitch);
    if (!chunk) {
        ReleaseMixer();
        return;
    }
    // The old sound keeps its samples until the channel has been handed the new one.
    auto oldSlice = std::move(slice);
    auto oldRendered = std::move(rendered);
    rendered = chunk;
    const AudioChunk* play = chunk.get();
    bool loop = current.Loop;
    int frame = 0;
    // The chunk's length depends on pitch, so the start frame is a share of the clip: 1.5 s into a
    // 3 s clip with 48000 rendered frames gives frame 24000.
    if (!fromPassStart && clipRef->length() > 0)
        frame = static_cast<int>(position / clipRef->length() * static_cast<float>(chunk->Frames));
    if (frame > 0) {
        slice = device.Slice(chunk, frame);
        if (slice) {
            play = slice.get();
            // Repeating a slice would repeat only the tail; Advance starts the whole chunk at the
            // next pass.
            loop = false;
        }
    }
    // Volume and pause are set before Play, so a held sound that is sought or re-pitched stays
    // held.
    device.SetChannelVolume(mixChannel, current.Volume);
    device.SetChannelPaused(mixChannel, state == State::Paused);
    device.Play(mixChannel, *play, loop);
    mixerLooping = loop;
    expiring = false;
}

void AudioVoice::ReleaseMixer() {
    AudioDevice& device = AudioDevice::Get();
    // After a reopening the same number may belong to another voice, so it is only forgotten. The
    // channel is released before the samples are let go.
    if (mixChannel >= 0 && channelGeneration == device.generation()) device.ReleaseChannel(mixChannel);
    mixChannel = -1;
    slice.reset();
    rendered.reset();
    mixerLooping = expiring = false;
}

void AudioVoice::ExpireAtPassEnd() {
    if (mixChannel < 0 || !clipRef) return;
    // Clip seconds become real time by dividing by the pitch: 1 s into a 3 s clip at pitch 2
    // leaves 1 s, and the margin makes it 990 ms. At least 1 ms is sent, because 0 would cancel
    // the expiry.
    float remaining = (clipRef->length() - position) / current.Pitch - kExpiryMargin;
    AudioDevice::Get().Expire(mixChannel, std::max(1, static_cast<int>(std::lround(remaining * 1000.0f))));
    expiring = true;
}

}  // namespace engine
