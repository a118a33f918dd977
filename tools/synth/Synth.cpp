/*
 * Computes envelopes, pitches and noise one value at a time, and mixes, fades, wraps and scales
 * whole buffers in place. Seconds become sample counts through one rounding function, so mixing
 * and fading agree on positions. Noise draws from the engine's shared random state, so its values
 * depend on the seed and on the order of calls.
 */
#include "tools/synth/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace synth {

size_t Samples(float seconds, int rate) {
    return static_cast<size_t>(std::max(0.0, std::round(static_cast<double>(seconds) * rate)));
}

double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

float Percussive(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

float Adsr(float t, float attack, float decay, float sustain, float release, float length) {
    if (t < 0) return 0;
    auto held = [&](float u) {
        if (u < attack) return u / attack;
        return sustain + (1.0f - sustain) * std::exp(-(u - attack) / decay);
    };
    if (t < length) return held(t);
    // The release starts from the level reached at `length`, not from `sustain`, so a note ended
    // during its attack or decay does not jump.
    return held(length) * std::exp(-(t - length) / release);
}

double Glide(float t, double f0, double f1, float seconds) {
    if (t >= seconds) return f1;
    // Equal times give equal frequency ratios: from 100 to 400 Hz over 1 s, t = 0.5 gives 100 *
    // 4^0.5 = 200 Hz.
    return f0 * std::pow(f1 / f0, std::max(0.0f, t) / seconds);
}

float Noise() {
    return engine::Random::value() * 2.0f - 1.0f;
}

float Saturate(float x, float drive) {
    return std::tanh(x * drive) / std::tanh(drive);
}

void MixInto(Buffer& dst, const Buffer& src, float atSeconds, int rate, float gain) {
    const size_t at = Samples(atSeconds, rate);
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void FadeEdges(Buffer& b, int rate, float fadeIn, float fadeOut) {
    const size_t in = std::min(b.size(), Samples(fadeIn, rate));
    const size_t out = std::min(b.size(), Samples(fadeOut, rate));
    for (size_t i = 0; i < in; ++i)
        b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(3.14159265358979 * static_cast<double>(i) / in));
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *=
            static_cast<float>(0.5 - 0.5 * std::cos(3.14159265358979 * static_cast<double>(i) / out));
}

void WrapTail(Buffer& b, size_t loopSamples) {
    if (loopSamples == 0 || b.size() <= loopSamples) {
        b.resize(loopSamples, 0.0f);
        return;
    }
    // The modulo folds tails longer than a whole loop: with loopSamples 4, samples 4 and 8 both
    // land on 0.
    for (size_t i = loopSamples; i < b.size(); ++i) b[(i - loopSamples) % loopSamples] += b[i];
    b.resize(loopSamples);
}

void Normalize(Buffer& b, float peak) {
    const float current = Measure(b).Peak;
    if (current <= 0) return;
    const float gain = peak / current;
    for (float& s : b) s *= gain;
}

Levels Measure(const Buffer& b) {
    Levels l;
    double sum = 0;
    for (float s : b) {
        l.Peak = std::max(l.Peak, std::fabs(s));
        sum += static_cast<double>(s) * s;
    }
    if (!b.empty()) l.Rms = static_cast<float>(std::sqrt(sum / static_cast<double>(b.size())));
    return l;
}

}  // namespace synth
