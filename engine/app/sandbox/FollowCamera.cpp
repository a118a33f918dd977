/*
 * Start puts the camera straight at its offset, and LateUpdate then eases it after the target,
 * with velocity carrying the damping state between frames.
 */
#include "engine/app/sandbox/FollowCamera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace engine {

TIPSY_COMPONENT(engine::FollowCamera);

void FollowCamera::Describe(FieldTable<FollowCamera>& t) {
    t.Field("Target", &FollowCamera::Target);
    t.Field("Offset", &FollowCamera::Offset);
    t.Field("LookAhead", &FollowCamera::LookAhead);
    t.Field("SmoothTime", &FollowCamera::SmoothTime);
}

void FollowCamera::Start() {
    if (!Target) return;
    transform()->setPosition(Target->position() + Offset);
    transform()->LookAt(Target->position() + LookAhead);
}

void FollowCamera::LateUpdate() {
    if (!Target) return;
    Vector3 goal = Target->position() + Offset;
    transform()->setPosition(Mathf::SmoothDamp(transform()->position(), goal, velocity, SmoothTime,
                                               Mathf::Infinity, Time::deltaTime()));
    // Aims from the smoothed position, not at the target itself, so the viewing angle stays fixed
    // while the camera lags: the direction is LookAhead - Offset, by default (0, -21, 22).
    transform()->LookAt(transform()->position() - Offset + LookAhead);
}

}  // namespace engine
