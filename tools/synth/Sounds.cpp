/*
 * Synthesizes the game's sound effects and music, one function per sound, each taking a sample
 * rate and returning a buffer. Most hand Render a lambda that sums oscillators and filtered noise
 * under envelopes. The oscillators and filters are declared outside the lambda and captured by
 * reference, because their phase and filter state must carry over from sample to sample; each is
 * therefore advanced exactly once per call. Longer sounds are built from separately rendered
 * pieces laid at their start times with MixInto. GameSounds lists every finished sound with its
 * file name and settings.
 */
#include "tools/synth/Sounds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "tools/synth/Oscillator.h"
#include "tools/synth/StateVariableFilter.h"

namespace synth {
namespace {

using Mode = StateVariableFilter::Mode;

// ---- interface ----

// A bright tick: a falling sine blip over a very short noise transient.
Buffer Tick(int r) {
    Oscillator body(Wave::Sine, r), ring(Wave::Sine, r);
    StateVariableFilter air(Mode::Highpass, r, 3000);
    return Render(0.07f, r, [&](float t) {
        double f = Glide(t, 2300, 1500, 0.025f);
        float b = body.Next(f) * Percussive(t, 0.001f, 0.012f);
        // The ring sits just off the octave: when f is 2300 Hz it runs at 4623 Hz instead of 4600,
        // so the two tones do not lock together.
        float g = ring.Next(f * 2.01) * Percussive(t, 0.0005f, 0.005f) * 0.35f;
        float n = air.Process(Noise()) * Percussive(t, 0.0003f, 0.002f) * 0.5f;
        return b + g + n;
    });
}

// A woodblock tock: two partials and a knock of band-passed noise.
Buffer Tock(int r) {
    Oscillator low(Wave::Sine, r), high(Wave::Sine, r);
    StateVariableFilter knock(Mode::Bandpass, r, 1600, 2.0f);
    return Render(0.11f, r, [&](float t) {
        float l = low.Next(Glide(t, 980, 820, 0.01f)) * Percussive(t, 0.001f, 0.03f);
        // This partial stays put while the low one glides. It is 2.5 times the low one's starting
        // 980 Hz, not a whole multiple, which gives the ring of struck wood rather than of a
        // string.
        float h = high.Next(2450) * Percussive(t, 0.0005f, 0.008f) * 0.4f;
        float k = knock.Process(Noise()) * Percussive(t, 0.0005f, 0.004f) * 0.6f;
        return l + h + k;
    });
}

// A soft bubble pop: a sine sweeping up an octave and a half.
Buffer Bubble(int r) {
    Oscillator tone(Wave::Sine, r), over(Wave::Sine, r);
    return Render(0.2f, r, [&](float t) {
        double f = Glide(t, 380, 1150, 0.06f);
        // One envelope serves both tones, so the overtone keeps its 0.15 share while the pop
        // fades.
        float env = Percussive(t, 0.003f, 0.035f);
        return (tone.Next(f) + 0.15f * over.Next(2 * f)) * env;
    });
}

// ---- play ----

// Falling into water: an impact of closing noise, a wash, a low plunge and a trail of rising bubbles.
Buffer Splash(int r) {
    Oscillator plunge(Wave::Sine, r);
    StateVariableFilter impact(Mode::Lowpass, r, 6000, 0.8f), wash(Mode::Bandpass, r, 1100, 0.6f);
    Buffer out = Render(1.3f, r, [&](float t) {
        // The cutoff falls from 6000 Hz at the start to about 2330 Hz after 0.12 s and on towards
        // 200 Hz, so the noise dulls as the water closes. It is set before Process so that the
        // sample is filtered with its own cutoff.
        impact.SetCutoff(200.0f + 5800.0f * std::exp(-t / 0.12f));
        float i = impact.Process(Noise()) * Percussive(t, 0.004f, 0.22f);
        // The wash's envelope starts 0.05 s after the impact, and the sine factor moves its level
        // between 0.6 and 1.0 five and a half times a second.
        float w = wash.Process(Noise()) * 0.5f * Percussive(t - 0.05f, 0.1f, 0.35f) *
                  (0.8f + 0.2f * static_cast<float>(std::sin(kTau * 5.5 * t)));
        float p = plunge.Next(Glide(t, 110, 45, 0.15f)) * Percussive(t, 0.003f, 0.1f) * 0.8f;
        return i + w + p;
    });
    for (int b = 0; b < 16; ++b) {
        // The draws are separate statements, which fixes their order; as arguments of one call,
        // C++ would leave the order open. The latest bubble starts before 0.95 s and lasts at most
        // 0.12 s, so all of them end within the 1.3 s splash.
        float start = engine::Random::Range(0.06f, 0.95f);
        float f0 = engine::Random::Range(450.0f, 1300.0f);
        float length = engine::Random::Range(0.03f, 0.07f);
        // Later bubbles are quieter: one at 0.6 s has about 0.37 of the gain it would have at time
        // 0.
        float gain = engine::Random::Range(0.15f, 0.35f) * std::exp(-start / 0.6f);
        // A new oscillator for each bubble starts its sine at phase 0, where the wave is zero.
        Oscillator tone(Wave::Sine, r);
        Buffer bubble = Render(length + 0.05f, r, [&](float t) {
            return tone.Next(Glide(t, f0, f0 * 1.8, length)) * Percussive(t, 0.002f, length * 0.5f);
        });
        MixInto(out, bubble, start, r, gain);
    }
    return out;
}

// Walking into an obstacle: a saturated low thump, a crack and a hollow knock.
Buffer Hit(int r) {
    Oscillator thump(Wave::Sine, r), knock(Wave::Triangle, r);
    StateVariableFilter crack(Mode::Lowpass, r, 3200);
    return Render(0.55f, r, [&](float t) {
        float b = thump.Next(Glide(t, 170, 48, 0.12f)) * Percussive(t, 0.001f, 0.1f);
        float c = crack.Process(Noise()) * Percussive(t, 0.0005f, 0.025f) * 0.7f;
        float k = knock.Next(Glide(t, 620, 540, 0.05f)) * Percussive(t, 0.0008f, 0.045f) * 0.35f;
        // The sum is saturated, not each layer, so the thump, crack and knock push against each
        // other as one blow.
        return Saturate(b + c + k, 2.0f);
    });
}

// A stumble: a scuff, a heavier trip step with a thud, and a small cartoon wobble.
Buffer Stumble(int r) {
    Oscillator thud(Wave::Sine, r), wobble(Wave::Sine, r);
    StateVariableFilter scuff(Mode::Lowpass, r, 900), step(Mode::Lowpass, r, 1400);
    return Render(0.5f, r, [&](float t) {
        // Time since the heavier step, negative for the first 0.14 s. The glide gets it clamped to
        // 0, while the envelopes take it as it is to place the step.
        const float u = t - 0.14f;
        float a = scuff.Process(Noise()) * Percussive(t, 0.006f, 0.035f) * 0.6f;
        float b = step.Process(Noise()) * Percussive(u, 0.004f, 0.05f) * 0.8f;
        float d = thud.Next(Glide(std::max(0.0f, u), 130, 70, 0.1f)) * Percussive(u, 0.002f, 0.08f);
        // The pitch swings between 280 and 360 Hz, 16 times a second.
        float w = wobble.Next(320.0 + 40.0 * std::sin(kTau * 16.0 * t)) *
                  Percussive(u - 0.02f, 0.01f, 0.12f) * 0.18f;
        return a + b + d + w;
    });
}

// A bystander falling over: a slide whistle down, then a thud in a puff of dust.
Buffer NpcFall(int r) {
    Oscillator whistle(Wave::Triangle, r), thud(Wave::Sine, r);
    StateVariableFilter dust(Mode::Lowpass, r, 1200);
    return Render(1.0f, r, [&](float t) {
        // The thud's clock starts at 0.6 s, just after the whistle's 0.55 s note has ended.
        const float u = t - 0.6f;
        // The vibrato multiplies the pitch instead of adding to it, so it stays the same musical
        // width on the way down: about 20 Hz either way at 980 Hz, about 5 Hz at 240 Hz.
        double f = Glide(t, 980, 240, 0.58f) * (1.0 + 0.02 * std::sin(kTau * 7.0 * t));
        float s = whistle.Next(f) * Adsr(t, 0.02f, 0.2f, 0.8f, 0.05f, 0.55f) * 0.5f;
        float d = thud.Next(Glide(std::max(0.0f, u), 150, 50, 0.12f)) * Percussive(u, 0.002f, 0.1f);
        float p = dust.Process(Noise()) * Percussive(u, 0.003f, 0.06f) * 0.5f;
        return s + d + p;
    });
}

// One footstep on a wooden floor: a crunch of low-passed noise over a soft thump; `scuff` adds a heel drag.
Buffer Footstep(int r, float cutoff, double thumpHz, float scuff) {
    Oscillator thump(Wave::Sine, r);
    StateVariableFilter crunch(Mode::Lowpass, r, cutoff, 0.8f), drag(Mode::Bandpass, r, 2200, 1.2f);
    return Render(0.14f, r, [&](float t) {
        float c = crunch.Process(Noise()) * Percussive(t, 0.003f, 0.028f) * 0.7f;
        // The thump starts 1.4 times above its resting pitch: for 95 Hz it drops from 133 Hz.
        float h = thump.Next(Glide(t, thumpHz * 1.4, thumpHz, 0.03f)) * Percussive(t, 0.002f, 0.03f) * 0.8f;
        // With a scuff of 0 the drag is silent, yet its noise is still drawn, so every footstep
        // takes the same number of Noise values.
        float d = drag.Process(Noise()) * Percussive(t - 0.035f, 0.004f, 0.02f) * scuff;
        return c + h + d;
    });
}

// ---- outcomes ----

// A brass note: saw and sub square through a low-pass that opens with the envelope, as brass brightens.
Buffer Brass(int r, double hz, float length, float vibrato) {
    // The sub runs at half the saw's pitch and starts a quarter cycle in. The saw's jumps
    // therefore meet it at phase 0.25 or 0.75, midway between its own edges at 0 and 0.5.
    Oscillator saw(Wave::Saw, r), sub(Wave::Square, r, 0.5f, 0.25);
    StateVariableFilter tone(Mode::Lowpass, r, 800, 0.9f);
    // The extra 0.45 s leaves room for the release, which starts once the note's length is over.
    return Render(length + 0.45f, r, [&](float t) {
        float env = Adsr(t, 0.015f, 0.12f, 0.75f, 0.15f, length);
        // The vibrato grows over the first 0.3 s to at most 0.6 percent of the pitch. Fanfare
        // passes 0 for the short call notes and 1 for the held chord.
        double v = 1.0 + vibrato * 0.006 * std::sin(kTau * 5.5 * t) * std::min(1.0f, t / 0.3f);
        // The envelope drives the filter as well as the level: at 0.75 the cutoff is 3550 Hz, and
        // it closes towards 700 Hz as the note dies away.
        tone.SetCutoff(700.0f + 3800.0f * env);
        return tone.Process(saw.Next(hz * v) * 0.7f + sub.Next(hz * 0.5 * v) * 0.25f) * env;
    });
}

// Level complete: a rising C major call that lands on a held chord, with timpani and a shimmer.
Buffer Fanfare(int r) {
    struct Note {
        float at, length;
        int midi;
    };
    const Note call[] = {
        {0.00f, 0.11f, 67}, {0.12f, 0.11f, 72}, {0.24f, 0.11f, 76}, {0.36f, 0.24f, 79}, {0.64f, 0.12f, 76}};
    // Starts empty and gets its length from the pieces mixed into it.
    Buffer out;
    for (const Note& n : call) MixInto(out, Brass(r, MidiHz(n.midi), n.length, 0), n.at, r, 0.55f);
    // The chord enters at 0.8 s, after the last call note ends at 0.76 s. Its four notes sound
    // together, so each has a lower gain than a call note.
    for (int midi : {72, 76, 79, 84}) MixInto(out, Brass(r, MidiHz(midi), 1.3f, 1), 0.8f, r, 0.32f);
    // Each stroke starts 15 percent sharp and settles, as a struck drumhead does: 98 Hz begins
    // near 113 Hz. The first stroke is a G under the call, the second a C under the chord.
    auto timpani = [r](double hz) {
        Oscillator o(Wave::Sine, r);
        return Render(1.6f, r, [&](float t) {
            return o.Next(Glide(t, hz * 1.15, hz, 0.04f)) * Percussive(t, 0.003f, 0.25f);
        });
    };
    MixInto(out, timpani(98), 0.0f, r, 0.5f);
    MixInto(out, timpani(65.4), 0.8f, r, 0.7f);
    StateVariableFilter air(Mode::Highpass, r, 6000);
    MixInto(out, Render(1.7f, r, [&](float t) { return air.Process(Noise()) * Percussive(t, 0.01f, 0.3f); }),
            0.8f, r, 0.07f);
    return out;
}

// Failing a level: four muted-trombone notes stepping down, the last one held and wobbling.
Buffer Fail(int r) {
    auto trombone = [r](double hz, float length, bool wobble) {
        Oscillator sq(Wave::Square, r, 0.4f), saw(Wave::Saw, r), octave(Wave::Saw, r);
        StateVariableFilter mute(Mode::Lowpass, r, 500, 2.5f);
        return Render(length + 0.6f, r, [&](float t) {
            float env = Adsr(t, 0.03f, 0.1f, 0.85f, 0.12f, length);
            double v = wobble ? 1.0 + 0.012 * std::sin(kTau * 6.0 * t) * std::min(1.0f, t / 0.2f) : 1.0;
            // Half a sine over the note: 0 at the start, 1 in the middle, 0 at the end, so the
            // cutoff goes from 350 to 1850 Hz and back. The min holds it at the end value during
            // the release, where the sine would otherwise turn negative.
            float open = static_cast<float>(std::sin(3.14159265 * std::min(1.0f, t / length)));
            mute.SetCutoff(350.0f + 1500.0f * open);  // the wah of a plunger mute
            float tone = sq.Next(hz * v) * 0.6f + saw.Next(hz * v) * 0.4f + octave.Next(2 * hz * v) * 0.3f;
            return mute.Process(tone) * env;
        });
    };
    Buffer out;
    // The notes fall by a semitone each and start 0.38 s apart, though held for 0.30 s. Each
    // buffer runs 0.6 s past its note, so releases overlap the following note.
    MixInto(out, trombone(MidiHz(55), 0.30f, false), 0.00f, r);
    MixInto(out, trombone(MidiHz(54), 0.30f, false), 0.38f, r);
    MixInto(out, trombone(MidiHz(53), 0.30f, false), 0.76f, r);
    MixInto(out, trombone(MidiHz(52), 0.55f, true), 1.14f, r);
    return out;
}

// A star or coin appearing: an upward pop followed by three bell twinkles.
Buffer StarPop(int r) {
    Oscillator pop(Wave::Sine, r);
    Buffer out = Render(0.1f, r, [&](float t) {
        return pop.Next(Glide(t, 700, 2400, 0.045f)) * Percussive(t, 0.002f, 0.03f);
    });
    const float at[] = {0.03f, 0.09f, 0.15f};
    const int midi[] = {88, 91, 96};
    for (int i = 0; i < 3; ++i) {
        // The partial at 2.76 times the pitch fits no harmonic series and dies away sooner than
        // the main tone, which is what makes a plain sine sound like a bell.
        Oscillator bell(Wave::Sine, r), partial(Wave::Sine, r);
        double hz = MidiHz(midi[i]);
        Buffer b = Render(0.8f, r, [&](float t) {
            return bell.Next(hz) * Percussive(t, 0.001f, 0.18f) +
                   partial.Next(hz * 2.76) * Percussive(t, 0.001f, 0.05f) * 0.3f;
        });
        MixInto(out, b, at[i], r, 0.45f);
    }
    return out;
}

// The dance move: a bouncy marimba riff up a major sixth with a finger snap on the off-beats.
Buffer Dance(int r) {
    // A silent bed sets the length. The last note starts at 0.48 s and lasts 0.45 s, so it ends at
    // 0.93 s, inside these 0.95 s.
    Buffer out = Render(0.95f, r, [](float) { return 0.0f; });
    const float at[] = {0.0f, 0.12f, 0.24f, 0.48f};
    const int midi[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Oscillator bar(Wave::Sine, r), overtone(Wave::Sine, r);
        double hz = MidiHz(midi[i]);
        Buffer b = Render(0.45f, r, [&](float t) {
            // An overtone close to four times the pitch, two octaves up, with a much shorter decay
            // gives the knock of the mallet.
            return bar.Next(hz) * Percussive(t, 0.002f, 0.12f) +
                   overtone.Next(hz * 3.99) * Percussive(t, 0.001f, 0.025f) * 0.25f;
        });
        MixInto(out, b, at[i], r, i == 3 ? 0.6f : 0.45f);
    }
    // The notes lie on a grid of 0.12 s; the snaps fall halfway between grid points, at 1.5 and
    // 3.5 steps.
    for (float snapAt : {0.18f, 0.42f}) {
        StateVariableFilter crack(Mode::Bandpass, r, 2600, 1.6f);
        Buffer snap = Render(0.05f, r, [&](float t) { return crack.Process(Noise()) * Percussive(t, 0.0005f, 0.008f); });
        MixInto(out, snap, snapAt, r, 0.5f);
    }
    return out;
}

// A party popper: a soft puff of band-passed noise, then a sprinkle of high chimes as the confetti falls.
Buffer Confetti(int r) {
    StateVariableFilter puff(Mode::Bandpass, r, 900, 0.9f);
    Buffer out = Render(0.9f, r, [&](float t) { return puff.Process(Noise()) * Percussive(t, 0.003f, 0.025f); });
    const int midi[] = {91, 95, 98, 93, 100, 96};
    for (int i = 0; i < 6; ++i) {
        Oscillator chime(Wave::Sine, r);
        double hz = MidiHz(midi[i]);
        Buffer b = Render(0.35f, r, [&](float t) { return chime.Next(hz) * Percussive(t, 0.001f, 0.07f); });
        // Noise shifts each chime a little off its even spacing: for i = 2 and a Noise value of
        // 0.5 the start is 0.06 + 0.14 + 0.01 = 0.21 s.
        MixInto(out, b, 0.06f + 0.07f * i + 0.02f * Noise(), r, 0.3f);
    }
    return out;
}

// ---- music ----

constexpr float kBeat = 60.0f / 150.0f;  // 150 beats per minute
// The chord tables in Music have one row per bar and its tune fills 32 beats, so a change here
// needs new rows and notes as well.
constexpr int kBars = 8;
constexpr float kLoop = kBars * 4 * kBeat;  // 12.8 s

Buffer Kick(int r) {
    Oscillator o(Wave::Sine, r);
    return Render(0.35f, r,
                  [&](float t) { return o.Next(Glide(t, 150, 48, 0.09f)) * Percussive(t, 0.002f, 0.11f); });
}

Buffer Snare(int r) {
    Oscillator body(Wave::Triangle, r);
    StateVariableFilter rattle(Mode::Bandpass, r, 1900, 0.7f);
    return Render(0.3f, r, [&](float t) {
        return body.Next(Glide(t, 240, 185, 0.03f)) * Percussive(t, 0.001f, 0.05f) * 0.6f +
               rattle.Process(Noise()) * Percussive(t, 0.001f, 0.09f);
    });
}

Buffer Hat(int r, float decay) {
    StateVariableFilter air(Mode::Highpass, r, 7500, 0.9f);
    // The length follows the decay, so the accented hat at 0.045 gets 0.225 s and the plain one at
    // 0.025 gets 0.125 s.
    return Render(decay * 5, r,
                  [&](float t) { return air.Process(Noise()) * Percussive(t, 0.0005f, decay); });
}

Buffer BassNote(int r, double hz, float length) {
    Oscillator tri(Wave::Triangle, r), sq(Wave::Square, r, 0.3f);
    StateVariableFilter warm(Mode::Lowpass, r, 900, 0.8f);
    return Render(length + 0.3f, r, [&](float t) {
        float env = Adsr(t, 0.005f, 0.1f, 0.6f, 0.05f, length);
        return warm.Process(tri.Next(hz) * 0.8f + sq.Next(hz) * 0.3f) * env;
    });
}

Buffer Pluck(int r, double hz) {
    Oscillator sq(Wave::Square, r), saw(Wave::Saw, r);
    StateVariableFilter soft(Mode::Lowpass, r, 2200, 0.7f);
    return Render(0.5f, r, [&](float t) {
        // The saw is 0.3 percent sharp of the square, which makes the pair beat slowly: at 440 Hz
        // a little over once a second.
        return soft.Process(sq.Next(hz) * 0.5f + saw.Next(hz * 1.003) * 0.5f) * Percussive(t, 0.004f, 0.09f);
    });
}

Buffer Lead(int r, double hz, float length) {
    Oscillator pulse(Wave::Square, r, 0.25f), sine(Wave::Sine, r);
    StateVariableFilter soft(Mode::Lowpass, r, 3500, 0.7f);
    return Render(length + 0.3f, r, [&](float t) {
        // The note is released at nine tenths of its length, so a one-beat note of 0.4 s is held
        // for 0.36 s and repeated notes stay apart.
        float env = Adsr(t, 0.01f, 0.08f, 0.7f, 0.06f, length * 0.9f);
        // Vibrato is absent for the first 0.15 s and reaches full depth at 0.35 s, so short notes
        // stay nearly straight and long ones start to sing.
        double v = 1.0 + 0.005 * std::sin(kTau * 5.0 * t) * std::clamp((t - 0.15f) / 0.2f, 0.0f, 1.0f);
        return soft.Process(pulse.Next(hz * v) * 0.6f + sine.Next(hz * v) * 0.5f) * env;
    });
}

// A cheerful loop in C major, I-V-vi-IV then I-V-IV-V: drums, a bouncing bass, off-beat chord plucks and a
// square-wave tune with an echo. Every note's ring-out past the end is wrapped onto the start.
Buffer Music(int r) {
    // One root per bar for the bass. The triads below are inverted where needed to keep all of
    // them between notes 59 and 69, so the chords change without leaping.
    const int roots[kBars] = {48, 43, 45, 41, 48, 43, 41, 43};
    const int triads[kBars][3] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69},
                                  {60, 64, 67}, {59, 62, 67}, {60, 65, 69}, {59, 62, 67}};
    struct Note {
        float beat, beats;
        int midi;
    };
    // Beats count from the start of the loop, not of the bar: beat 16 opens the fifth bar, and the
    // last note runs from 30 to 32, the loop's end.
    const Note tune[] = {
        {0, 1, 76},     {1, 0.5f, 79},     {1.5f, 0.5f, 76},  {2, 1, 72},       {3, 1, 74},   // C
        {4, 0.5f, 74},  {4.5f, 0.5f, 76},  {5, 0.5f, 74},     {5.5f, 0.5f, 71}, {6, 2, 67},   // G
        {8, 1, 72},     {9, 0.5f, 76},     {9.5f, 0.5f, 72},  {10, 1, 69},      {11, 1, 72},  // Am
        {12, 0.5f, 69}, {12.5f, 0.5f, 72}, {13, 1, 77},       {14, 1, 76},      {15, 1, 74},  // F
        {16, 1, 76},    {17, 0.5f, 79},    {17.5f, 0.5f, 81}, {18, 1, 79},      {19, 1, 76},  // C
        {20, 0.5f, 74}, {20.5f, 0.5f, 76}, {21, 1, 79},       {22, 0.5f, 83},   {22.5f, 0.5f, 81},
        {23, 1, 79},                                                                          // G
        {24, 1, 81},    {25, 0.5f, 79},    {25.5f, 0.5f, 77}, {26, 1, 76},      {27, 1, 72},  // F
        {28, 1, 74},    {29, 0.5f, 71},    {29.5f, 0.5f, 72}, {30, 2, 74},  // G, back to the top
    };
    struct BassStep {
        float beat, beats;
        int offset;
    };
    // Offsets are semitones above the bar's root: root, fifth, octave. None is a third, so the
    // same pattern fits major and minor chords; over root 48 it plays 48, 55, 60 twice.
    const BassStep bass[] = {{0, 0.9f, 0}, {1, 0.45f, 7}, {1.5f, 0.45f, 12},
                             {2, 0.9f, 0}, {3, 0.45f, 7}, {3.5f, 0.45f, 12}};

    Buffer drums, low, chords, melody;
    // The drums are rendered once and mixed in many times, so every hit of a kind has the same
    // waveform.
    const Buffer kick = Kick(r), snare = Snare(r), hat = Hat(r, 0.025f), accentHat = Hat(r, 0.045f);
    for (int bar = 0; bar < kBars; ++bar) {
        // A bar lasts 1.6 s, so bar 3 starts at 4.8 s.
        const float t0 = bar * 4 * kBeat;
        MixInto(drums, kick, t0, r, 0.9f);
        MixInto(drums, kick, t0 + 2 * kBeat, r, 0.9f);
        // Every fourth bar gets an extra kick to close the phrase; the loop's last bar also gets
        // the snare pickup below, leading back to the start.
        if (bar % 4 == 3) MixInto(drums, kick, t0 + 2.5f * kBeat, r, 0.6f);
        MixInto(drums, snare, t0 + kBeat, r, 0.45f);
        MixInto(drums, snare, t0 + 3 * kBeat, r, 0.45f);
        if (bar == kBars - 1) MixInto(drums, snare, t0 + 3.5f * kBeat, r, 0.3f);
        for (int e = 0; e < 8; ++e)
            MixInto(drums, e % 2 ? accentHat : hat, t0 + e * 0.5f * kBeat, r, e % 2 ? 0.16f : 0.1f);
        for (const BassStep& s : bass)
            MixInto(low, BassNote(r, MidiHz(roots[bar] + s.offset), s.beats * kBeat), t0 + s.beat * kBeat, r,
                    0.45f);
        // Plucks fall on the half beats only, between the kicks and snares. Three notes sound at
        // once, hence the low gain for each.
        for (float off : {0.5f, 1.5f, 2.5f, 3.5f})
            for (int midi : triads[bar]) MixInto(chords, Pluck(r, MidiHz(midi)), t0 + off * kBeat, r, 0.12f);
    }
    for (const Note& n : tune)
        MixInto(melody, Lead(r, MidiHz(n.midi), n.beats * kBeat), n.beat * kBeat, r, 0.3f);
    // A dotted-eighth echo on the tune, quieter and darker each repeat.
    Buffer echo = melody;
    // Both repeats are mixed from the plain melody, not from echo itself, so they do not echo each
    // other. They come 0.3 s and 0.6 s after the tune.
    for (int repeat = 1; repeat <= 2; ++repeat)
        MixInto(echo, melody, repeat * 0.75f * kBeat, r, repeat == 1 ? 0.3f : 0.12f);

    Buffer out;
    // The echo bus already contains the tune, so melody is not mixed in again.
    for (const Buffer* bus : {&drums, &low, &chords, &echo}) MixInto(out, *bus, 0, r);
    // Has to come after every bus is mixed, so that all tails are folded back, and before
    // Saturate, so that the start is saturated together with the tails added to it.
    WrapTail(out, Samples(kLoop, r));
    for (float& s : out) s = Saturate(s, 1.3f);
    return out;
}

}  // namespace

const std::vector<SoundRecipe>& GameSounds() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. Footstep needs more than a rate, so its two entries wrap it in lambdas that
    // take only the rate, like the other recipes.
    static const std::vector<SoundRecipe> sounds = {
        {"click-1.wav", "button click: bright tick", 22050, 101, 0.6f, false, Tick},
        {"click-2.wav", "button click: woodblock tock", 22050, 102, 0.6f, false, Tock},
        {"click-3.wav", "button click: bubble pop", 22050, 103, 0.6f, false, Bubble},
        {"splash.wav", "falling into the water", 22050, 201, 0.8f, false, Splash},
        {"hit.wav", "walking into an obstacle", 22050, 202, 0.85f, false, Hit},
        {"stumble.wav", "stumbling or bumping into someone", 22050, 203, 0.7f, false, Stumble},
        {"npc-fall.wav", "a bystander falling over", 22050, 204, 0.7f, false, NpcFall},
        {"footstep-1.wav", "footstep", 22050, 205, 0.45f, false,
         [](int r) { return Footstep(r, 800, 95, 0); }},
        {"footstep-2.wav", "footstep with a heel drag", 22050, 206, 0.45f, false,
         [](int r) { return Footstep(r, 1200, 115, 0.25f); }},
        {"fanfare.wav", "level complete", 22050, 301, 0.8f, false, Fanfare},
        {"fail.wav", "level failed", 22050, 302, 0.75f, false, Fail},
        {"star-pop.wav", "a star or coin appearing", 22050, 303, 0.7f, false, StarPop},
        {"confetti.wav", "a celebration bursting over the completed screen", 22050, 304, 0.6f, false, Confetti},
        {"dance.wav", "the player dancing", 22050, 207, 0.6f, false, Dance},
        {"music-loop.wav", "background music, loops seamlessly", 44100, 401, 0.7f, true, Music},
    };
    return sounds;
}

}  // namespace synth
