// Haptic feedback by kind, as phones offer it (a selection tick, impacts, success, warning and failure
// patterns), played as device vibration through Input::Vibrate. Whether the player wants it is the game's
// setting to check before calling.
#pragma once

namespace engine {

enum class HapticType { Selection, LightImpact, MediumImpact, HeavyImpact, Success, Warning, Failure };

class Haptics {
public:
    static void Play(HapticType type);
    static int playCount();
    static HapticType lastPlayed();
};

}  // namespace engine
