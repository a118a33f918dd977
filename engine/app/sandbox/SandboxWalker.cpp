/*
 * Steers and moves an object from the on-screen joystick. Start finds a joystick if none was
 * assigned, and Update turns towards the stick's heading, steps forward, then adds a roll. Without
 * an active stick the object keeps its last pose.
 */
#include "engine/app/sandbox/SandboxWalker.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

TIPSY_COMPONENT(engine::SandboxWalker);

void SandboxWalker::Describe(FieldTable<SandboxWalker>& t) {
    t.Field("Speed", &SandboxWalker::Speed);
    t.Field("TurnSmoothTime", &SandboxWalker::TurnSmoothTime);
    t.Field("Joystick", &SandboxWalker::Joystick);
}

void SandboxWalker::Start() {
    if (!Joystick) Joystick = gameObject()->scene()->FindObjectOfType<engine::Joystick>(true);
}

void SandboxWalker::Update() {
    engine::Joystick* stick = Joystick.get();
    if (!stick || !stick->IsActive()) return;
    float target = stick->CalculateYRotationByCurrentDirection();
    // A NaN target has to stop here, or it would spread into the rotation and the stored
    // turnVelocity.
    if (std::isnan(target)) return;
    Vector3 euler = transform()->eulerAngles();
    float heading = Mathf::SmoothDampAngle(euler.y, target, turnVelocity, TurnSmoothTime, Mathf::Infinity,
                                           Time::deltaTime());
    // The new heading is set before Translate, so the step follows this frame's forward direction.
    transform()->setEulerAngles({euler.x, heading, euler.z});
    transform()->Translate(transform()->forward() * (Speed * Time::deltaTime()), true);
    // A little sway while walking, so the sandbox shows the motion.
    stride += Time::deltaTime() * Speed * 2.5f;
    transform()->setEulerAngles({euler.x, heading, std::sin(stride) * 4.0f});
}

}  // namespace engine
