/*
 * Connects the joint component to its scene's physics world: enabling registers it there,
 * disabling or destroying takes it out, and Refresh hands on a change of settings. All of this
 * goes through `world`, which stays set once enabling has filled it in, so a joint that is
 * disabled and then destroyed calls Remove twice.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

TIPSY_COMPONENT(engine::CharacterJoint);

namespace engine {

void CharacterJoint::Describe(FieldTable<CharacterJoint>& t) {
    t.Field("connectedBody", &CharacterJoint::ConnectedBody);
    t.Field("anchor", &CharacterJoint::Anchor);
    t.Field("axis", &CharacterJoint::Axis);
    t.Field("swingAxis", &CharacterJoint::SwingAxis);
    t.Field("lowTwistLimit", &CharacterJoint::LowTwistLimit);
    t.Field("highTwistLimit", &CharacterJoint::HighTwistLimit);
    t.Field("swing1Limit", &CharacterJoint::Swing1Limit);
    t.Field("swing2Limit", &CharacterJoint::Swing2Limit);
    t.Field("enableCollision", &CharacterJoint::EnableCollision);
}

CharacterJoint::~CharacterJoint() {
    if (world) world->Remove(this);
}

void CharacterJoint::Refresh() {
    if (world) world->Refresh(this);
}

void CharacterJoint::OnEnable() {
    Scene* scene = gameObject()->scene();
    // No world is fetched here, so Refresh, OnDisable and the destructor have nothing to call.
    if (!scene || !scene->RunsLifecycle()) return;
    world = PhysicsWorld::For(*scene);
    world->Add(this);
}

void CharacterJoint::OnDisable() {
    if (world) world->Remove(this);
}

}  // namespace engine
