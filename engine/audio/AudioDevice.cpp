/*
 * Runs SDL_mixer output: it opens the device, renders clips into the output format at a given
 * pitch, and hands out mixer channels. A caller gets a chunk from ChunkFor, optionally cuts it
 * with Slice, takes a channel from AcquireChannel, plays on it and gives it back with
 * ReleaseChannel. The channels vector mirrors the mixer's own channels, and Apply sends the stored
 * volume and pause state to it. The openings counter ties each chunk to the device session that
 * made it, so a chunk left over from an earlier one is refused.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr int kRequestedRate = 44100;
constexpr int kRequestedChannels = 2;
constexpr int kMixBufferFrames = 1024;  // about 23 ms of latency at 44.1 kHz
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 64;
// Enough for every pitch variant a scene uses at once; the least recently used unshared renders go first.
constexpr size_t kMaxCachedChunks = 64;

// Rounds pitch to thousandths so that nearly equal pitches share one render: 1.0004 and 1.0 both
// give 1000.
long PitchKey(float pitch) {
    return std::lround(static_cast<double>(pitch) * 1000.0);
}

// Four-point Hermite interpolation: smooth enough that resampled tones do not buzz, cheap enough to render
// a whole clip when a new pitch is first asked for.
float Hermite(float xm1, float x0, float x1, float x2, float t) {
    // The curve passes through the samples themselves: t = 0 gives x0 and t = 1 gives x1, while
    // xm1 and x2 only shape the slope.
    float c1 = 0.5f * (x1 - xm1);
    float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
    float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
    return ((c3 * t + c2) * t + c1) * t + x0;
}

}  // namespace

// Frees only the mixer's struct. The samples belong to Bytes, or to the parent in the case of a
// slice.
AudioChunk::~AudioChunk() {
    if (!Chunk) return;
    AudioDevice& device = AudioDevice::Get();
    if (device.isOpen() && device.generation() == Generation)
        Mix_FreeChunk(Chunk);
    else
        SDL_free(Chunk);  // the mixer that knew it is gone; only the struct is ours to free
}

AudioDevice& AudioDevice::Get() {
    static AudioDevice device;
    return device;
}

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::Open() {
    if (state == State::Open) return true;
    // A failure sticks, so repeated calls neither retry nor warn again. Close resets the state and
    // allows a new attempt.
    if (state == State::Failed) return false;
    // Headless runs and tests have no sound card to talk to; SDL's dummy driver consumes the mix in real
    // time. An explicit SDL_AUDIODRIVER still wins.
    if (Time::isVirtual() && !std::getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Fail(SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kRequestedRate, AUDIO_S16SYS, kRequestedChannels, kMixBufferFrames) != 0) {
        // The reason is copied before SDL is shut down, since that may change the error text.
        std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Fail(reason);
        return false;
    }
    Uint16 format = 0;
    // The device may open with another rate or channel count than requested, and Render has to
    // produce what it really uses.
    Mix_QuerySpec(&outRate, &format, &outChannels);
    if (format != AUDIO_S16SYS || outChannels < 1 || outRate <= 0) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Fail("the mixer opened in an unexpected format");
        return false;
    }
    // SDL_mixer records a pause as the tick count it happened at, so a pause in the first millisecond after
    // SDL started reads as no pause at all.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    channels.assign(kInitialChannels, Channel{});
    Mix_AllocateChannels(kInitialChannels);
    state = State::Open;
    // The count moves on opening and again on closing, so a chunk made in one session never
    // matches a later one.
    ++openings;
    Log::Info("AudioDevice: " + driver() + " output, " + std::to_string(outRate) + " Hz, " +
              std::to_string(outChannels) + " channels");
    return true;
}

void AudioDevice::Fail(const std::string& reason) {
    state = State::Failed;
    outRate = outChannels = 0;
    Log::Warning("AudioDevice: no audio output (" + reason + "); the game runs silent");
}

void AudioDevice::Close() {
    if (state == State::Open) {
        Mix_HaltChannel(-1);
        // State and openings must still be unchanged here, because the chunk destructors use them
        // to choose Mix_FreeChunk.
        cache.clear();  // chunks nobody else holds are freed while the mixer still knows them
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ++openings;
    }
    cache.clear();
    channels.clear();
    state = State::Closed;
    outRate = outChannels = 0;
    warnedFull = false;
}

std::string AudioDevice::driver() const {
    if (state != State::Open) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void AudioDevice::SetMasterVolume(float volume) {
    // Idle channels need no update; Play applies the master volume when they are next used.
    master = std::clamp(volume, 0.0f, 1.0f);
    for (int c = 0; c < static_cast<int>(channels.size()); ++c)
        if (channels[c].Busy) Apply(c);
}

void AudioDevice::SetPaused(bool value) {
    globalPause = value;
    for (int c = 0; c < static_cast<int>(channels.size()); ++c)
        if (channels[c].Busy) Apply(c);
}

// Returns a cached render of the clip at this pitch or makes one. The list runs from most to least
// recently used. An entry holds its clip weakly, so the cache does not keep clips alive.
std::shared_ptr<const AudioChunk> AudioDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip,
                                                        float pitch) {
    if (state != State::Open || !clip || clip->samples() == 0) return nullptr;
    long key = PitchKey(pitch);
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->Key != clip.get() || it->PitchKey != key) continue;
        if (it->Clip.lock() != clip) {  // a new clip at the address of a freed one
            cache.erase(it);
            break;
        }
        // Moving the entry to the front marks it as recently used without copying it.
        cache.splice(cache.begin(), cache, it);
        return cache.front().Chunk;
    }
    // Renders at the rounded pitch, so the result does not depend on which of the pitches sharing
    // this key came first.
    auto chunk = Render(*clip, static_cast<float>(key) / 1000.0f);
    if (!chunk) return nullptr;
    cache.push_front(CacheEntry{clip, clip.get(), key, chunk});
    // Walks from the oldest entry and drops those that only the cache holds. The new chunk is also
    // held by the local variable, so it stays. If every entry is in use elsewhere, the cache
    // remains over its limit.
    for (auto it = cache.end(); cache.size() > kMaxCachedChunks && it != cache.begin();) {
        --it;
        if (it->Chunk.use_count() == 1) it = cache.erase(it);
    }
    return chunk;
}

std::shared_ptr<const AudioChunk> AudioDevice::Render(const AudioClip& clip, float pitch) const {
    const int inFrames = clip.samples();
    const int inChannels = clip.channels();
    // Source frames to advance per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz device
    // steps by 0.5, so 1000 frames become 2000.
    const double step = static_cast<double>(pitch) * clip.frequency() / outRate;
    // At least one frame, which Slice needs when it clamps to Frames - 1.
    const int frames = std::max(1, static_cast<int>(std::ceil(inFrames / step)));
    const float* in = clip.data().data();
    auto at = [&](long frame, int channel) -> float {
        // Interpolation reads one frame before and two after the position, so the clip is treated
        // as silent beyond both ends.
        if (frame < 0 || frame >= inFrames) return 0.0f;
        return in[frame * inChannels + channel];
    };
    auto chunk = std::make_shared<AudioChunk>();
    chunk->Bytes.resize(static_cast<size_t>(frames) * outChannels * sizeof(std::int16_t));
    auto* out = reinterpret_cast<std::int16_t*>(chunk->Bytes.data());
    for (int f = 0; f < frames; ++f) {
        // Multiplying anew for each frame avoids the drift that repeated adding would build up
        // over a long clip.
        double pos = f * step;
        long i = static_cast<long>(pos);
        float t = static_cast<float>(pos - static_cast<double>(i));
        for (int c = 0; c < outChannels; ++c) {
            int sc = std::min(c, inChannels - 1);  // mono feeds every speaker; extra speakers repeat the last
            float v = Hermite(at(i - 1, sc), at(i, sc), at(i + 1, sc), at(i + 2, sc), t);
            // The curve can overshoot its samples, so it is clamped before conversion to 16 bits.
            out[f * outChannels + c] =
                static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        }
    }
    chunk->Frames = frames;
    chunk->Generation = openings;
    // The mixer keeps a pointer into Bytes and makes no copy, so Bytes must not be resized
    // afterwards.
    chunk->Chunk = Mix_QuickLoad_RAW(chunk->Bytes.data(), static_cast<Uint32>(chunk->Bytes.size()));
    if (!chunk->Chunk) {
        Log::Error("AudioDevice: cannot hand \"" + clip.name() + "\" to the mixer (" + Mix_GetError() + ")");
        return nullptr;
    }
    return chunk;
}

// Makes a chunk that starts partway into another one without copying samples. Starting at frame
// 400 of 1000 leaves 600 frames; in stereo that is an offset of 1600 bytes.
std::shared_ptr<const AudioChunk> AudioDevice::Slice(const std::shared_ptr<const AudioChunk>& chunk,
                                                     int frame) {
    if (state != State::Open || !chunk || chunk->Generation != openings) return nullptr;
    frame = std::clamp(frame, 0, chunk->Frames - 1);
    const size_t frameBytes = static_cast<size_t>(outChannels) * sizeof(std::int16_t);
    auto slice = std::make_shared<AudioChunk>();
    slice->Parent = chunk;
    slice->Frames = chunk->Frames - frame;
    slice->Generation = openings;
    // The mixer only reads the samples; the parent keeps them alive as long as the slice plays.
    auto* start = const_cast<std::uint8_t*>(chunk->Bytes.data()) + frame * frameBytes;
    slice->Chunk = Mix_QuickLoad_RAW(start, static_cast<Uint32>(slice->Frames * frameBytes));
    if (!slice->Chunk) return nullptr;
    return slice;
}

bool AudioDevice::Valid(int channel) const {
    return state == State::Open && channel >= 0 && channel < static_cast<int>(channels.size());
}

// Takes the lowest free channel, growing the pool from 16 to 32 to 64 when all are busy. Returns
// -1 when the device is not open or the limit is reached, and the other methods ignore that index.
int AudioDevice::AcquireChannel() {
    if (state != State::Open) return -1;
    for (int c = 0; c < static_cast<int>(channels.size()); ++c) {
        if (channels[c].Busy) continue;
        // A taken channel starts at full volume and unpaused, with nothing left over from its last
        // user.
        channels[c] = Channel{true, 1, false};
        return c;
    }
    if (static_cast<int>(channels.size()) >= kMaxChannels) {
        if (!warnedFull)
            Log::Warning("AudioDevice: all " + std::to_string(kMaxChannels) +
                         " mixer channels are busy; further sounds play silent");
        // Warns once until the device is closed, so a crowded scene does not flood the log.
        warnedFull = true;
        return -1;
    }
    int first = static_cast<int>(channels.size());
    int count = std::min(kMaxChannels, first * 2);
    // The mixer and the vector must grow together, since an index is used for both.
    Mix_AllocateChannels(count);
    channels.resize(count);
    channels[first] = Channel{true, 1, false};
    return first;
}

void AudioDevice::ReleaseChannel(int channel) {
    if (!Valid(channel)) return;
    // The sound is stopped before the channel is marked free, so the next owner does not inherit
    // it.
    Mix_HaltChannel(channel);
    channels[channel] = Channel{};
}

void AudioDevice::Play(int channel, const AudioChunk& chunk, bool loop) {
    // Chunks from an earlier session may have another rate or channel count, so they are not
    // played.
    if (!Valid(channel) || !chunk.Chunk || chunk.Generation != openings) return;
    // Volume and pause go on before the first samples are mixed, so a muted game never blips.
    Mix_Volume(channel, 0);
    if (Mix_PlayChannel(channel, chunk.Chunk, loop ? -1 : 0) < 0) {
        Log::Warning(std::string("AudioDevice: the mixer refused a sound (") + Mix_GetError() + ")");
        return;
    }
    // Starting a sound clears the channel's pause in the mixer, so the stored state has to be
    // applied after Mix_PlayChannel.
    Apply(channel);
}

void AudioDevice::Expire(int channel, int milliseconds) {
    if (!Valid(channel)) return;
    Mix_ExpireChannel(channel, std::max(0, milliseconds));
}

void AudioDevice::SetChannelVolume(int channel, float volume) {
    if (!Valid(channel)) return;
    // The channel's own volume is stored apart from the master, so that a later master change can
    // be worked out from it.
    channels[channel].Volume = std::clamp(volume, 0.0f, 1.0f);
    Apply(channel);
}

void AudioDevice::SetChannelPaused(int channel, bool value) {
    if (!Valid(channel)) return;
    channels[channel].Paused = value;
    Apply(channel);
}

void AudioDevice::Apply(int channel) {
    const Channel& c = channels[channel];
    // The volumes multiply: 0.5 on the channel and 0.5 master give 0.25 * 128 = 32.
    Mix_Volume(channel, static_cast<int>(std::lround(c.Volume * master * MIX_MAX_VOLUME)));
    // Either pause is enough to hold the channel. Lifting the global one leaves channels that were
    // paused on their own still paused.
    if (globalPause || c.Paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

bool AudioDevice::IsMixing(int channel) const {
    if (!Valid(channel)) return false;
    // The mixer counts a paused channel as playing, so both questions are needed.
    return Mix_Playing(channel) != 0 && Mix_Paused(channel) == 0;
}

// Counts channels that are taken, not those sounding: one whose sound has ended still counts until
// it is released.
int AudioDevice::busyChannelCount() const {
    return static_cast<int>(
        std::count_if(channels.begin(), channels.end(), [](const Channel& c) { return c.Busy; }));
}

}  // namespace engine
