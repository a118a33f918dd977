/*
 * Animates an object's local height, scale and rotation, each with its own switch. Awake records
 * the starting pose; Update computes height and scale afresh from it and the game clock, while
 * rotation builds up frame by frame. Switching an animation off through its setter puts that part
 * of the pose back, so Awake must have run before a setter is called with false.
 */
#include "framework/utils/PowerUpAnimation.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Classes::Core::Utils {
namespace {

// sin(2π t / period), or nothing for a zero period.
bool Wave(float period, float& out) {
    if (period == 0) return false;
    // Uses the shared game time, so objects with equal periods move in step. With a period of 4,
    // the wave is 1 at 1 s and -1 at 3 s.
    out = std::sin(2 * engine::Mathf::PI * engine::Time::time() / period);
    return true;
}

}  // namespace

void PowerUpAnimation::Awake() {
    startPosition = transform()->localPosition();
    startRotation = transform()->localRotation();
    startScale = transform()->localScale();
}

void PowerUpAnimation::Update() {
    engine::Transform* t = transform();
    if (_animateYOffset) {
        float s = 0;
        const float offset = Wave(yOffsetCycleDuration, s) ? yOffsetAmplitude * s : 0.0f;
        // Added to the start position, not the current one, so the offsets do not pile up; the
        // whole local position is overwritten, so other movement of this object is lost while this
        // is on.
        t->setLocalPosition(startPosition + engine::Vector3(0, offset, 0));
    }
    if (_animateScale) {
        float s = 0;
        // The wave runs from -1 to 1 and is mapped to 0 to 1 for Lerp. With limits 0.8 and 1.2, a
        // wave of 0 gives 1.0 and a wave of 1 gives 1.2. A zero period keeps the start scale.
        const float factor =
            Wave(scaleCycleDuration, s) ? engine::Mathf::Lerp(scaleMin, scaleMax, (s + 1) / 2) : 1.0f;
        t->setLocalScale(startScale * factor);
    }
    if (_animateRotation) {
        // Scaled by the frame's time, so the speed does not depend on the frame rate: 90 degrees
        // per second turns 45 in half a second.
        t->Rotate(rotationSpeedsInDegreePerSecond * engine::Time::deltaTime(),
                  rotationType == RotationType::WorldAxis);
    }
}

void PowerUpAnimation::SetAnimateScale(bool value) {
    _animateScale = value;
    if (!value) transform()->setLocalScale(startScale);
}

void PowerUpAnimation::SetAnimateYOffset(bool value) {
    _animateYOffset = value;
    if (!value) transform()->setLocalPosition(startPosition);
}

void PowerUpAnimation::SetAnimateRotation(bool value) {
    _animateRotation = value;
    // Needed because Update only adds turns and would otherwise leave the object at its last
    // angle.
    if (!value) transform()->setLocalRotation(startRotation);
}

void PowerUpAnimation::Describe(engine::FieldTable<PowerUpAnimation>& t) {
    // The table points at the flags themselves, not at the setters, so a value written through it
    // does not restore the start pose.
    t.Field("_animateRotation", &PowerUpAnimation::_animateRotation);
    t.Field("rotationSpeedsInDegreePerSecond", &PowerUpAnimation::rotationSpeedsInDegreePerSecond);
    t.Field("rotationType", &PowerUpAnimation::rotationType);
    t.Field("_animateScale", &PowerUpAnimation::_animateScale);
    t.Field("scaleMin", &PowerUpAnimation::scaleMin);
    t.Field("scaleMax", &PowerUpAnimation::scaleMax);
    t.Field("scaleCycleDuration", &PowerUpAnimation::scaleCycleDuration);
    t.Field("_animateYOffset", &PowerUpAnimation::_animateYOffset);
    t.Field("yOffsetAmplitude", &PowerUpAnimation::yOffsetAmplitude);
    t.Field("yOffsetCycleDuration", &PowerUpAnimation::yOffsetCycleDuration);
}

}  // namespace Classes::Core::Utils

TIPSY_COMPONENT(Classes::Core::Utils::PowerUpAnimation);
