// Idle animation of a pick-up: it bobs up and down, pulses in size and spins, each on its own switch, all
// around the local placement it had when created.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace Classes::Core::Utils {

class PowerUpAnimation : public engine::Behaviour {
public:
    enum class RotationType { SelfAxis = 0, WorldAxis = 1 };

    engine::Vector3 rotationSpeedsInDegreePerSecond;  // per axis, degrees per second of game time
    RotationType rotationType = RotationType::SelfAxis;
    float scaleMin = 0.5f;           // factor of the start scale at the bottom of the pulse
    float scaleMax = 1.5f;           // factor at the top
    float scaleCycleDuration = 5;    // seconds per pulse; 0 holds the start scale
    float yOffsetAmplitude = 1;      // local units above and below the start position
    float yOffsetCycleDuration = 5;  // seconds per bob; 0 holds the start position

    // Switching an animation off puts back the placement it was changing at once.
    bool GetAnimateScale() const { return _animateScale; }
    void SetAnimateScale(bool value);
    bool GetAnimateYOffset() const { return _animateYOffset; }
    void SetAnimateYOffset(bool value);
    bool GetAnimateRotation() const { return _animateRotation; }
    void SetAnimateRotation(bool value);

    void Awake() override;
    void Update() override;

    static void Describe(engine::FieldTable<PowerUpAnimation>& t);

private:
    bool _animateRotation = true;
    bool _animateScale = true;
    bool _animateYOffset = true;

    engine::Vector3 startPosition;
    engine::Quaternion startRotation;
    engine::Vector3 startScale = engine::Vector3::one();
};

}  // namespace Classes::Core::Utils

TIPSY_ENUM_NAMES(Classes::Core::Utils::PowerUpAnimation::RotationType,
                 {Classes::Core::Utils::PowerUpAnimation::RotationType::SelfAxis, "SelfAxis"},
                 {Classes::Core::Utils::PowerUpAnimation::RotationType::WorldAxis, "WorldAxis"});
