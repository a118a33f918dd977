#include "engine/input/Haptics.h"

#include "engine/input/Input.h"

namespace engine {

namespace {
int played = 0;
HapticType last = HapticType::Selection;
}  // namespace

void Haptics::Play(HapticType type) {
    ++played;
    last = type;
    // Strength and length per kind: short ticks for selection, longer rumbles for outcomes.
    switch (type) {
        case HapticType::Selection:
            Input::Vibrate(0.25f, 0.02f);
            break;
        case HapticType::LightImpact:
            Input::Vibrate(0.35f, 0.04f);
            break;
        case HapticType::MediumImpact:
            Input::Vibrate(0.6f, 0.06f);
            break;
        case HapticType::HeavyImpact:
            Input::Vibrate(1.0f, 0.09f);
            break;
        case HapticType::Success:
            Input::Vibrate(0.5f, 0.12f);
            break;
        case HapticType::Warning:
            Input::Vibrate(0.7f, 0.15f);
            break;
        case HapticType::Failure:
            Input::Vibrate(0.9f, 0.25f);
            break;
    }
}

int Haptics::playCount() {
    return played;
}

HapticType Haptics::lastPlayed() {
    return last;
}

}  // namespace engine
