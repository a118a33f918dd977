/*
 * Turns the cutoff into three coefficients whenever it changes, then runs each sample through two
 * stored states, from which the mode picks its output.
 */
#include "tools/synth/StateVariableFilter.h"

#include <algorithm>
#include <cmath>

namespace synth {

StateVariableFilter::StateVariableFilter(Mode mode, int rate, float cutoffHz, float resonance)
    : mode(mode), rate(static_cast<float>(rate)), cutoff(cutoffHz), k(1.0f / std::max(0.1f, resonance)) {
    Update();
}

void StateVariableFilter::SetCutoff(float hz) {
    if (hz == cutoff) return;
    cutoff = hz;
    Update();
}

void StateVariableFilter::Update() {
    // Keeps the tangent below finite and positive, since its argument would reach pi/2 at half the
    // sample rate. At 22050 Hz the ceiling is 9922.5 Hz.
    const float fc = std::clamp(cutoff, 10.0f, 0.45f * rate);
    const float g = std::tan(3.14159265f * fc / rate);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

float StateVariableFilter::Process(float x) {
    const float v3 = x - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    switch (mode) {
        case Mode::Lowpass:
            return v2;
        case Mode::Bandpass:
            return v1;
        case Mode::Highpass:
            return x - k * v1 - v2;
    }
    return v2;
}

}  // namespace synth
