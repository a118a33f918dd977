// A phase-accumulating oscillator for the sound synthesizer. Square and saw waves are band-limited with
// PolyBLEP corrections, so bright tones do not alias into whistles at 22 kHz.
#pragma once

namespace synth {

enum class Wave { Sine, Triangle, Square, Saw };

class Oscillator {
public:
    Oscillator(Wave wave, int rate, float pulseWidth = 0.5f, double phase = 0);
    // The next sample at `hz`, in -1..1; the frequency may change every sample (glides, vibrato).
    float Next(double hz);

private:
    Wave wave;
    double rate;
    double pulseWidth;
    double phase;
};

}  // namespace synth
