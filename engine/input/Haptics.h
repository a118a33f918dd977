// Haptic feedback by kind, as phones offer it (a selection tick, impacts, success, warning and failure),
// played as rumble patterns on the gamepad through Input::Vibrate: one or more pulses with pauses between
// them. Where nothing can rumble the call does nothing, and the first such call says so in the log. Whether
// the player wants feedback is the game's setting to check before calling.
#pragma once

#include <vector>

namespace engine {

enum class HapticType { Selection, LightImpact, MediumImpact, HeavyImpact, Success, Warning, Failure };

struct HapticPulse {
    float Strength = 0;  // 0 to 1
    float Seconds = 0;   // how long the motors run
    float Pause = 0;     // seconds of stillness before the next pulse
};

class Haptics {
public:
    // Starts the kind's pattern: its first pulse at once, the others as they come due (Update). A new
    // pattern replaces what is left of the one before.
    static void Play(HapticType type);
    // One plain buzz of the given strength (0 to 1) and length, as a phone's vibration; it replaces what is
    // left of a pattern. Where nothing can rumble it does nothing, and says so as Play does.
    static void Vibrate(float strength, float seconds);
    // Plays the pulses that have come due on the real clock; the window driver calls it every frame.
    static void Update();
    static const std::vector<HapticPulse>& Pattern(HapticType type);
    // Whether a device can rumble now.
    static bool canPlay();

    // Patterns asked for, played or not, and the kind asked for last.
    static int playCount();
    static HapticType lastPlayed();
    // Forgets the pattern under way and the note that nothing could rumble (between tests).
    static void Reset();
};

}  // namespace engine
