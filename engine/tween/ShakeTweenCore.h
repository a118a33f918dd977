// A rotation shake of a transform: swings of the local rotation about where it was, through random points
// laid out when the shake starts, ending where it began. Built by TweenTransform::ShakeRotation.
#pragma once

#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/tween/TweenCore.h"

namespace engine {
class Transform;
}

namespace engine::detail {

class ShakeTweenCore : public TweenCore {
public:
    ShakeTweenCore(Transform* transform, float duration, Vector3 strength, int vibrato, float randomness,
                   bool fadeOut);

protected:
    void Startup() override;
    void Render(int loop, double pos) override;
    void RestoreStart() override;

private:
    Transform* transform;  // the target, so alive whenever the tween runs
    Vector3 strength;
    int vibrato;
    float randomness;
    bool fadeOut;
    Quaternion start;
    std::vector<Vector3> points;  // Euler offsets in degrees, evenly spaced in time, the last one zero
};

}  // namespace engine::detail
