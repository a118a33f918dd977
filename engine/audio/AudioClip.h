// A decoded sound asset: 32-bit float samples, interleaved by channel, at the file's own rate. Clips load
// from WAV files by content path ("sounds/click.wav"); the audio device resamples them for playback.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    // Decodes a WAV file (any format SDL reads: PCM 8/16/24/32-bit, float, ADPCM). On failure returns null
    // and adds one line naming `name` to errors.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, const std::string& name,
                                              std::vector<std::string>& errors);
    // A clip made in code (synthesised sounds, tests). `samples` is interleaved, in -1..1.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency);

    // Writes the clip as 16-bit PCM (samples beyond -1..1 are clipped). False, with the reason in `error`,
    // when the file cannot be written.
    bool SaveWav(const std::filesystem::path& file, std::string& error) const;

    const std::string& name() const { return clipName; }
    // Seconds at a pitch of 1.
    float length() const;
    // Sample frames (one value per channel each).
    int samples() const;
    int channels() const { return channelCount; }
    int frequency() const { return rate; }
    const std::vector<float>& data() const { return sampleData; }

private:
    std::string clipName;
    std::vector<float> sampleData;
    int channelCount = 1;
    int rate = 44100;
};

}  // namespace engine
