// A resonant state-variable filter (the trapezoidal form, stable at any cutoff) for the sound synthesizer:
// low-pass for thumps and water, band-pass for snares and wah-wah, high-pass for hats and sparkle.
#pragma once

namespace synth {

class StateVariableFilter {
public:
    enum class Mode { Lowpass, Bandpass, Highpass };

    StateVariableFilter(Mode mode, int rate, float cutoffHz, float resonance = 0.707f);
    // The cutoff may move every sample (filter sweeps).
    void SetCutoff(float hz);
    float Process(float x);

private:
    void Update();
    Mode mode;
    float rate;
    float cutoff;
    float k;  // 1 / resonance
    float a1 = 0, a2 = 0, a3 = 0;
    float ic1 = 0, ic2 = 0;
};

}  // namespace synth
