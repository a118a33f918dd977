/*
 * Produces a wave sample by sample: Next reads the wave at the current phase, then advances the
 * phase by the frequency's share of the rate, with PolyBlep smoothing the jumps of saw and square.
 */
#include "tools/synth/Oscillator.h"

#include <cmath>

namespace synth {
namespace {

constexpr double kTau = 6.283185307179586;

// The residual of a band-limited step around a discontinuity at phase 0.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

Oscillator::Oscillator(Wave wave, int rate, float pulseWidth, double phase)
    : wave(wave), rate(rate), pulseWidth(pulseWidth), phase(phase) {}

float Oscillator::Next(double hz) {
    // At most half a cycle per sample, so one subtraction below is enough to wrap the phase.
    const double dt = std::fmin(hz / rate, 0.5);
    double out = 0;
    switch (wave) {
        case Wave::Sine:
            out = std::sin(kTau * phase);
            break;
        case Wave::Triangle:
            out = 4.0 * std::fabs(phase - 0.5) - 1.0;
            break;
        case Wave::Saw:
            out = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
            break;
        case Wave::Square:
            out = phase < pulseWidth ? 1.0 : -1.0;
            out += PolyBlep(phase, dt);
            // Shifts the falling edge to phase 0: with a width of 0.25, phase 0.25 becomes fmod(1,
            // 1) = 0.
            out -= PolyBlep(std::fmod(phase + 1.0 - pulseWidth, 1.0), dt);
            break;
    }
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    return static_cast<float>(out);
}

}  // namespace synth
