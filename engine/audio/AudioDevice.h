// The game's one audio output over SDL_mixer: opened on first use, it owns the mixer channels, the rendered
// sounds (a clip resampled for one pitch, cached) and the global volume and pause. Without an output device
// it warns once and everything else keeps working, silently.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip;

// A clip rendered in the device's format for one pitch, ready for the mixer. A slice shares its parent's
// samples from some frame on (used to start a sound part-way through).
struct AudioChunk {
    std::vector<std::uint8_t> Bytes;
    std::shared_ptr<const AudioChunk> Parent;
    Mix_Chunk* Chunk = nullptr;
    int Frames = 0;
    long Generation = 0;  // the device opening it was made for
    AudioChunk() = default;
    AudioChunk(const AudioChunk&) = delete;
    AudioChunk& operator=(const AudioChunk&) = delete;
    ~AudioChunk();
};

class AudioDevice {
public:
    static AudioDevice& Get();
    ~AudioDevice();

    // Opens the output if it is not open yet. False when there is none: the first failure logs one warning
    // and later calls give up at once, until Close.
    bool Open();
    bool isOpen() const { return state == State::Open; }
    // Closes the output and forgets a failure, so the next Open tries again (tests, device changes).
    void Close();
    // The SDL driver in use ("dummy", "pulseaudio", ...), empty when closed.
    std::string driver() const;
    int frequency() const { return outRate; }
    int outputChannels() const { return outChannels; }
    // Bumped at every opening; channels and chunks from an earlier one are dead.
    long generation() const { return openings; }

    // Global switches: the volume scales every sound; pause holds every sound where it is (see
    // AudioListener).
    float masterVolume() const { return master; }
    void SetMasterVolume(float volume);
    bool paused() const { return globalPause; }
    void SetPaused(bool value);

    // The clip rendered at `pitch` (a playback rate: 2 is an octave up and half as long). Null when closed.
    std::shared_ptr<const AudioChunk> ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
    // A chunk that plays `chunk` from `frame` on.
    std::shared_ptr<const AudioChunk> Slice(const std::shared_ptr<const AudioChunk>& chunk, int frame);
    size_t cachedChunkCount() const { return cache.size(); }

    // Mixer channels. Acquire gives -1 when closed or when every channel is busy.
    int AcquireChannel();
    void ReleaseChannel(int channel);
    // Starts the chunk on the channel (replacing what it played) with the channel's volume and pause applied.
    void Play(int channel, const AudioChunk& chunk, bool loop);
    // Stops the channel after `milliseconds` of mixing; 0 cancels an earlier expiry.
    void Expire(int channel, int milliseconds);
    void SetChannelVolume(int channel, float volume);
    void SetChannelPaused(int channel, bool value);
    // The mixer is producing sound on the channel (playing and not paused).
    bool IsMixing(int channel) const;
    int busyChannelCount() const;

private:
    enum class State { Closed, Open, Failed };
    struct Channel {
        bool Busy = false;
        float Volume = 1;
        bool Paused = false;
    };
    struct CacheEntry {
        std::weak_ptr<const AudioClip> Clip;
        const AudioClip* Key = nullptr;
        long PitchKey = 0;
        std::shared_ptr<const AudioChunk> Chunk;
    };

    AudioDevice() = default;
    void Fail(const std::string& reason);
    void Apply(int channel);
    bool Valid(int channel) const;
    std::shared_ptr<const AudioChunk> Render(const AudioClip& clip, float pitch) const;

    State state = State::Closed;
    long openings = 0;
    int outRate = 0;
    int outChannels = 0;
    float master = 1;
    bool globalPause = false;
    bool warnedFull = false;
    std::vector<Channel> channels;
    std::list<CacheEntry> cache;  // most recently used first
};

}  // namespace engine
