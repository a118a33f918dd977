// Device feedback for the designers' calls, and the player's on/off setting for it, kept under
// "IsTapticEnabled" in the settings store (on for a new player). Where a gamepad can rumble, a call plays the
// kind's rumble pattern; elsewhere nothing rumbles, and a call that asks for the plain vibration as a
// fallback says so in the log (once, until a pad can rumble).
#pragma once

#include "engine/input/Haptics.h"
#include "framework/effects/GameEffect.h"

namespace Classes::Core::Effects {

class TapticEffect : public GameEffect {
public:
    using FeedbackType = engine::HapticType;
    static constexpr const char* StorageKey = "IsTapticEnabled";

    static void Describe(engine::FieldTable<TapticEffect>& t);

    // A missing key is written as true first.
    bool IsTapticEnabled() const;
    void SetIsTapticEnabled(bool value);
    void SwitchEnabled();
    // Whether the device plays feedback kinds (a gamepad that can rumble).
    bool IsTapticSupportedOnDevice() const;

    // Through the scene's TapticEffect among the game effects.
    static void Trigger(FeedbackType type, bool vibrationFallback);
    void TriggerFeedback(FeedbackType type, bool vibrationFallback);
};

}  // namespace Classes::Core::Effects
