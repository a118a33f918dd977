/*
 * Decodes WAV files into interleaved float clips, builds clips from samples in memory, and writes
 * them back as 16-bit PCM. LoadWav lets SDL parse the file, converts only the sample format, and
 * ends in FromSamples, which every clip made here passes through. FromSamples keeps the channel
 * count and rate at 1 or more and the data in whole frames, and length, samples and SaveWav rely
 * on that.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

// Mix_LoadWAV needs an open output device to know what to convert to; clips must load (and know their
// length) without one, so they are decoded with SDL's own WAV reader, which is what Mix_LoadWAV uses for WAV.
const bool registered = [] {
    AssetDatabase::RegisterLoader<AudioClip>([](const std::string& path, AssetDatabase::Errors& errors) {
        std::filesystem::path file = AssetDatabase::Resolve(path);
        std::error_code ec;
        // The error_code overload keeps a file system problem from throwing; it counts as a
        // missing file instead.
        if (!std::filesystem::is_regular_file(file, ec)) {
            errors.push_back(path + ": no such sound file (" + file.string() + ")");
            return std::shared_ptr<AudioClip>();
        }
        return AudioClip::LoadWav(file, path, errors);
    });
    return true;
}();

// Owns SDL's decoded buffer, so every early return in LoadWav frees it. Bytes may still be null,
// which SDL_FreeWAV accepts.
struct WavBuffer {
    Uint8* Bytes = nullptr;
    Uint32 Length = 0;
    ~WavBuffer() { SDL_FreeWAV(Bytes); }
};

// Writes the lowest byte first whatever the machine's byte order: 0x1234 in two bytes goes out as
// 34 12.
void PutLE(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, const std::string& name,
                                              std::vector<std::string>& errors) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) {
        errors.push_back(name + ": cannot open the sound file (" + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_AudioSpec wavFormat{};
    WavBuffer wav;
    // The 1 makes SDL close rw whether or not loading succeeds, so no path here closes it.
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &wav.Bytes, &wav.Length)) {
        errors.push_back(name + ": not a WAV file SDL can read (" + SDL_GetError() + ")");
        return nullptr;
    }
    if (wavFormat.channels < 1 || wavFormat.freq <= 0) {
        errors.push_back(name + ": the WAV header gives " + std::to_string(wavFormat.channels) + " channels at " +
                         std::to_string(wavFormat.freq) + " Hz");
        return nullptr;
    }
    SDL_AudioCVT cvt;
    // Channels and rate are the same on both sides; only the sample format becomes float.
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, wavFormat.channels,
                          wavFormat.freq) < 0) {
        errors.push_back(name + ": cannot convert its samples (" + SDL_GetError() + ")");
        return nullptr;
    }
    // SDL converts in place, so the buffer must have room for the largest stage: 1000 bytes of
    // 16-bit samples grow to 2000 as floats.
    std::vector<Uint8> work(static_cast<size_t>(wav.Length) * std::max(1, cvt.len_mult));
    std::memcpy(work.data(), wav.Bytes, wav.Length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(wav.Length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        errors.push_back(name + ": cannot convert its samples (" + SDL_GetError() + ")");
        return nullptr;
    }
    // Without a conversion the data was float already and len_cvt is not filled in, so the
    // original length counts.
    size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : wav.Length;
    size_t values = bytes / sizeof(float);
    // Drops a trailing partial frame: 7 values in stereo become 6.
    values -= values % static_cast<size_t>(wavFormat.channels);
    if (values == 0) {
        errors.push_back(name + ": the WAV file holds no samples");
        return nullptr;
    }
    std::vector<float> samples(values);
    std::memcpy(samples.data(), work.data(), values * sizeof(float));
    std::string clipName = std::filesystem::path(name).stem().string();
    return FromSamples(std::move(clipName), std::move(samples), wavFormat.channels, wavFormat.freq);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->clipName = std::move(name);
    clip->channelCount = std::max(1, channels);
    clip->rate = std::max(1, frequency);
    clip->sampleData = std::move(samples);
    // Samples passed in by other callers may also end in a partial frame, so the cut is made here
    // as well.
    clip->sampleData.resize(clip->sampleData.size() - clip->sampleData.size() % clip->channelCount);
    return clip;
}

float AudioClip::length() const {
    // Dividing as double keeps long clips exact until the final rounding to float; 66150 frames at
    // 44100 Hz give 1.5 seconds.
    return static_cast<float>(static_cast<double>(samples()) / rate);
}

int AudioClip::samples() const {
    return static_cast<int>(sampleData.size() / static_cast<size_t>(channelCount));
}

bool AudioClip::SaveWav(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = file.string() + ": cannot be written";
        return false;
    }
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(sampleData.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8 is 36, so 200
    // bytes of data give 236.
    PutLE(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLE(out, 16, 4);  // PCM header size
    PutLE(out, 1, 2);   // PCM
    PutLE(out, static_cast<std::uint32_t>(channelCount), 2);
    PutLE(out, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second: 44100 Hz in stereo at 2 bytes a sample is 176400. The next value is bytes
    // per frame, here 4.
    PutLE(out, static_cast<std::uint32_t>(rate * channelCount * 2), 4);
    PutLE(out, static_cast<std::uint32_t>(channelCount * 2), 2);
    PutLE(out, 16, 2);
    out.write("data", 4);
    PutLE(out, dataBytes, 4);
    for (float s : sampleData) {
        // Clamping comes before scaling so that loud samples cannot wrap around in 16 bits. Full
        // scale is 32767 both ways, so -1 becomes -32767.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        PutLE(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))), 2);
    }
    // Flushing pushes buffered bytes out now, so that a full disk shows up in the check below.
    out.flush();
    if (!out) {
        error = file.string() + ": writing failed";
        return false;
    }
    return true;
}

}  // namespace engine
