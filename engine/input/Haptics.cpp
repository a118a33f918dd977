#include "engine/input/Haptics.h"

#include <array>
#include <deque>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

struct State {
    int played = 0;
    HapticType last = HapticType::Selection;
    bool toldNoDevice = false;
    std::deque<HapticPulse> due;  // what is left of the pattern under way
    float nextAt = 0;             // real time of the next pulse
};

State& S() {
    static State s;
    return s;
}

// Ticks for light feedback, a double knock for success, a dying triple for failure.
const std::array<std::vector<HapticPulse>, 7> kPatterns = {{
    {{0.25f, 0.03f, 0}},                                            // Selection
    {{0.4f, 0.05f, 0}},                                             // LightImpact
    {{0.65f, 0.08f, 0}},                                            // MediumImpact
    {{1.0f, 0.12f, 0}},                                             // HeavyImpact
    {{0.5f, 0.07f, 0.06f}, {0.8f, 0.1f, 0}},                        // Success
    {{0.7f, 0.12f, 0.08f}, {0.7f, 0.12f, 0}},                       // Warning
    {{0.9f, 0.15f, 0.07f}, {0.6f, 0.1f, 0.07f}, {0.35f, 0.1f, 0}},  // Failure
}};

void PlayNext(State& s) {
    HapticPulse p = s.due.front();
    s.due.pop_front();
    Input::Vibrate(p.Strength, p.Seconds);
    s.nextAt = Time::realtimeSinceStartup() + p.Seconds + p.Pause;
}

// Drops the pattern under way; false, with the note said once until rumbling works again, where nothing
// can rumble.
bool Begin() {
    State& s = S();
    s.due.clear();
    if (!Haptics::canPlay()) {
        if (!s.toldNoDevice)
            Log::Info(
                "Haptics: no gamepad that can rumble; haptic feedback does nothing until one is connected");
        s.toldNoDevice = true;
        return false;
    }
    s.toldNoDevice = false;
    return true;
}

}  // namespace

const std::vector<HapticPulse>& Haptics::Pattern(HapticType type) {
    return kPatterns[static_cast<size_t>(type)];
}

bool Haptics::canPlay() {
    return Input::canVibrate();
}

void Haptics::Play(HapticType type) {
    State& s = S();
    ++s.played;
    s.last = type;
    if (!Begin()) return;
    s.due.assign(Pattern(type).begin(), Pattern(type).end());
    PlayNext(s);
}

void Haptics::Vibrate(float strength, float seconds) {
    if (!Begin()) return;
    S().due.push_back({strength, seconds, 0});
    PlayNext(S());
}

void Haptics::Update() {
    State& s = S();
    if (s.due.empty() || Time::realtimeSinceStartup() < s.nextAt) return;
    if (!canPlay()) {
        s.due.clear();
        return;
    }
    PlayNext(s);
}

int Haptics::playCount() {
    return S().played;
}

HapticType Haptics::lastPlayed() {
    return S().last;
}

void Haptics::Reset() {
    State& s = S();
    s.due.clear();
    s.toldNoDevice = false;
}

}  // namespace engine
