// Shakes the main camera's rotation: a rotation shake of editor-set strength per axis, vibrato and
// randomness, dying down towards its end, scaled by the player's comfort strength. A shake started while
// another runs is not refused; both act on the camera.
#pragma once

#include <optional>

#include "engine/core/Vector.h"
#include "framework/effects/GameEffect.h"

namespace Classes::Core::Effects {

class ShakeEffect : public GameEffect {
public:
    class ShakeInfo {
    public:
        engine::Vector3 S;  // strength per axis, degrees of rotation
        int V = 10;         // vibrato: number of shakes
        float R = 90;       // randomness of the direction, 0 to 180 degrees
        float Time = 0;     // seconds
        float Delay = 0;    // seconds; not read by the effect

        ShakeInfo() = default;
        ShakeInfo(engine::Vector3 s, int v = 10, float r = 90, float time = 0, float delay = 0)
            : S(s), V(v), R(r), Time(time), Delay(delay) {}
        static void Describe(engine::FieldTable<ShakeInfo>& t);
    };

    static void Describe(engine::FieldTable<ShakeEffect>&) {}

    // True from the moment the shake starts playing until it completes.
    bool IsShaking() const { return isShaking; }
    // The info of the shake started last, cleared when a shake ends.
    const std::optional<ShakeInfo>& ActualShakeInfo() const { return actualShakeInfo; }

    void Shake(const ShakeInfo& info);

private:
    bool isShaking = false;
    std::optional<ShakeInfo> actualShakeInfo;
};

}  // namespace Classes::Core::Effects
