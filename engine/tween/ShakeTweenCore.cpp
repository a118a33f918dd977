/*
 * Shakes a transform's local rotation along a path of random Euler offsets. Startup records the
 * resting rotation and draws the path, Render turns a position in the loop into a place between
 * two neighbouring points, and RestoreStart puts the recorded rotation back. The last two need
 * Startup to have run, since the path is empty before it.
 */
#include "engine/tween/ShakeTweenCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace engine::detail {

ShakeTweenCore::ShakeTweenCore(Transform* t, float duration, Vector3 s, int v, float r, bool fade)
    : transform(t), strength(s), vibrato(v), randomness(std::clamp(r, 0.0f, 180.0f)), fadeOut(fade) {
    Duration = duration;
    EaseType = Ease::Linear;
}

void ShakeTweenCore::Startup() {
    start = transform->localRotation();
    // Vibrato counts swings per second: 10 over 0.5 s gives 5, while 10 over 0.05 s truncates to 0
    // and is raised to 2.
    int swings = std::max(2, static_cast<int>(vibrato * Duration));
    points.clear();
    points.reserve(swings + 1);
    Vector3 direction = Random::onUnitSphere();
    for (int i = 0; i < swings; ++i) {
        // Each swing heads roughly back the other way, turned by up to `randomness` degrees.
        if (i > 0) {
            Quaternion turn =
                Quaternion::AngleAxis(Random::Range(-randomness, randomness), Random::onUnitSphere());
            direction = (turn * -direction).normalized();
        }
        // With 4 swings the sizes are 1, 0.75, 0.5 and 0.25.
        float size = fadeOut ? static_cast<float>(swings - i) / swings : 1.0f;
        points.push_back(
            Vector3(direction.x * strength.x, direction.y * strength.y, direction.z * strength.z) * size);
    }
    points.push_back(Vector3::zero());
}

void ShakeTweenCore::Render(int loop, double pos) {
    float t = Duration > 0 ? static_cast<float>(pos / Duration) : 1.0f;
    if (Loop == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    float e = std::clamp(EaseAt(t), 0.0f, 1.0f);
    // From rest through every point and back to rest.
    float x = e * static_cast<float>(points.size());
    // With 5 points, e = 0.5 gives x = 2.5, halfway from points[1] to points[2]. At e = 1, x is 5,
    // so the cap keeps the index at 4 and the blend at 1, which lands on the closing zero.
    int i = std::min(static_cast<int>(x), static_cast<int>(points.size()) - 1);
    Vector3 from = i == 0 ? Vector3::zero() : points[i - 1];
    Vector3 offset = Vector3::LerpUnclamped(from, points[i], x - i);
    transform->setLocalRotation(start * Quaternion::Euler(offset));
}

void ShakeTweenCore::RestoreStart() {
    transform->setLocalRotation(start);
}

}  // namespace engine::detail
