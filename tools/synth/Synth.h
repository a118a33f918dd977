// Building blocks of the sound synthesizer: mono sample buffers, envelopes, glides, noise, mixing, and the
// edge fades, loop wrapping and level measures that every rendered sound goes through.
#pragma once

#include <cstddef>
#include <vector>

namespace synth {

using Buffer = std::vector<float>;

constexpr double kTau = 6.283185307179586;

size_t Samples(float seconds, int rate);
// Equal-tempered pitch of a MIDI note (69 = A4 = 440 Hz).
double MidiHz(double note);

// Rises linearly over `attack` seconds, then falls by a factor e every `decay` seconds.
float Percussive(float t, float attack, float decay);
// Attack, decay to `sustain`, and a release that starts at `length` seconds.
float Adsr(float t, float attack, float decay, float sustain, float release, float length);
// Frequency gliding from f0 to f1 over `seconds` (exponentially, as pitch is heard), then holding f1.
double Glide(float t, double f0, double f1, float seconds);
// White noise in -1..1 from the engine's seeded generator, so every run writes the same files.
float Noise();
// tanh saturation normalised so that small signals pass at unit gain.
float Saturate(float x, float drive);

// Raised-cosine fades over the first and last seconds, so no sound starts or ends on a click.
void FadeEdges(Buffer& b, int rate, float fadeIn, float fadeOut);

// Renders `seconds` of sound, one call of sample(t) per sample, t in seconds from the start. The last few
// milliseconds fade out, so a part cut off while it still rings never ends on a click.
template <class F>
Buffer Render(float seconds, int rate, F&& sample) {
    Buffer out(Samples(seconds, rate));
    for (size_t i = 0; i < out.size(); ++i) out[i] = sample(static_cast<float>(i) / static_cast<float>(rate));
    FadeEdges(out, rate, 0, 0.004f);
    return out;
}

// Adds src into dst from `atSeconds` on, growing dst as needed.
void MixInto(Buffer& dst, const Buffer& src, float atSeconds, int rate, float gain = 1);
// Mixes whatever rings on past `loopSamples` back onto the start and cuts there, as a looping player would
// hear it: the loop joins without a seam.
void WrapTail(Buffer& b, size_t loopSamples);
// Scales the buffer so its largest sample is `peak`.
void Normalize(Buffer& b, float peak);

struct Levels {
    float Peak = 0;  // largest absolute sample
    float Rms = 0;
};
Levels Measure(const Buffer& b);

}  // namespace synth
