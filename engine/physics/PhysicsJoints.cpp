// Character joints in a physics world: a six-degree constraint between two bodies (or a body and the world).
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/physics/CharacterJoint.h"

namespace engine {

using namespace physics_detail;

namespace {

// Joint swings about the second axis are held below the Euler singularity of the joint's angles.
constexpr float kMaxSwing1 = 85.0f;

}  // namespace

// The constraint must leave the world before it is freed. The rest pose is kept, so a later build
// lines up as before.
void PhysicsWorld::Impl::RemoveConstraint(JointState& j) {
    if (!j.Constraint) return;
    world.removeConstraint(j.Constraint.get());
    j.Constraint.reset();
    j.A = j.B = nullptr;
}

void PhysicsWorld::Impl::BuildJoint(JointState& j) {
    j.Dirty = false;
    RemoveConstraint(j);
    CharacterJoint* joint = j.Owner;
    Rigidbody* own = joint->GetComponent<Rigidbody>();
    BodyState* a = StateOf(own);
    if (!a) {
        // Logged once per joint; Refresh clears the flag so that a changed joint can report again.
        if (!j.Reported)
            Log::Error("CharacterJoint on \"" + joint->gameObject()->name() +
                       "\" needs a Rigidbody on its object");
        j.Reported = true;
        return;
    }
    Rigidbody* connected = joint->ConnectedBody.get();
    BodyState* b = StateOf(connected);
    if (!a->InWorld || (connected && (!b || !b->InWorld))) return;  // built once both bodies are in
    if (b == a) {
        if (!j.Reported)
            Log::Error("CharacterJoint on \"" + joint->gameObject()->name() +
                       "\" is connected to its own body");
        j.Reported = true;
        return;
    }
    // Taken once and reused by rebuilds, so a joint that is bent at that moment does not adopt the
    // bend as its rest pose. Refresh asks for a new one.
    if (!j.HasRest) TakeRestPose(j, b);
    // Bullet measures joint frames from the centre of mass, while FrameA is measured from the
    // object. Without rotation, an anchor at height 1 and a centre at 0.4 give 0.6.
    const btTransform frameInA = a->CenterFrame.inverse() * j.FrameA;
    const btTransform frameInB = b ? b->CenterFrame.inverse() * j.FrameB : j.FrameB;
    btRigidBody& bodyB = b ? *b->Body : btTypedConstraint::getFixedBody();
    j.Constraint =
        std::make_unique<btGeneric6DofSpring2Constraint>(*a->Body, bodyB, frameInA, frameInB, RO_XYZ);
    btGeneric6DofSpring2Constraint& c = *j.Constraint;
    // Equal lower and upper limits lock all three translations, so the bodies can only turn about
    // the anchor.
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    // Bullet treats a lower limit above the upper one as a free axis. Sorting prevents that: 20
    // and -30 become -30 to 20.
    const float low = std::min(joint->LowTwistLimit, joint->HighTwistLimit);
    const float high = std::max(joint->LowTwistLimit, joint->HighTwistLimit);
    // Only the size of a swing limit counts: -100 becomes 100 and is then held to 85.
    const float swing1 = std::clamp(std::fabs(joint->Swing1Limit), 0.0f, kMaxSwing1);
    const float swing2 = std::clamp(std::fabs(joint->Swing2Limit), 0.0f, 180.0f);
    c.setAngularLowerLimit(btVector3(low, -swing1, -swing2) * Mathf::Deg2Rad);
    c.setAngularUpperLimit(btVector3(high, swing1, swing2) * Mathf::Deg2Rad);
    world.addConstraint(&c, !joint->EnableCollision);
    j.A = a;
    j.B = b;
    a->Wake();
    if (b) b->Wake();
}

// The joint frame from its fields, and where it sits on the connected body (or in the world) now.
void PhysicsWorld::Impl::TakeRestPose(JointState& j, const BodyState* b) {
    const CharacterJoint* joint = j.Owner;
    const Transform* ta = joint->transform();
    btVector3 x = ToBt(joint->Axis);
    if (x.length2() < 1e-10f) x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 swing = ToBt(joint->SwingAxis);
    btVector3 z = x.cross(swing);
    // A swing axis parallel to x, or zero, gives no usable cross product, so a coordinate axis
    // well away from x replaces it. With x = (1, 0, 0) that is the Y axis, giving z = (0, 0, 1)
    // and y = (0, 1, 0).
    if (z.length2() < 1e-10f) z = x.cross(std::fabs(x.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0));
    z.normalize();
    const btVector3 y = z.cross(x);
    // The constructor takes rows, so this order places the three axes in the columns.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    // The pose carries no scale, so the anchor is scaled here: (0, 1, 0) on an object scaled by 2
    // becomes (0, 2, 0).
    j.FrameA = btTransform(basis, ToBt(Vector3::Scale(joint->Anchor, ta->lossyScale())));
    const btTransform worldFrame = PoseOf(ta) * j.FrameA;
    // Both frames describe the same place in the world now, so the joint starts with no offset and
    // zero angles.
    j.FrameB = b ? PoseOf(b->Owner->transform()).inverseTimes(worldFrame) : worldFrame;
    j.HasRest = true;
}

void PhysicsWorld::Add(CharacterJoint* joint) {
    impl->changed = true;
    if (joint->state) return;
    auto state = std::make_unique<JointState>();
    state->Owner = joint;
    joint->state = state.get();
    impl->joints.push_back(std::move(state));
}

void PhysicsWorld::Remove(CharacterJoint* joint) {
    impl->changed = true;
    JointState* j = joint->state;
    if (!j) return;
    // The bodies are woken first because RemoveConstraint clears both pointers. A sleeping body
    // would otherwise hang where the joint had held it.
    if (j->A) j->A->Wake();
    if (j->B) j->B->Wake();
    impl->RemoveConstraint(*j);
    joint->state = nullptr;
    std::erase_if(impl->joints, [j](auto& p) { return p.get() == j; });
}

void PhysicsWorld::Refresh(CharacterJoint* joint) {
    impl->changed = true;
    JointState* j = joint->state;
    if (!j) return;
    impl->RemoveConstraint(*j);
    j->HasRest = false;
    j->Reported = false;
    j->Dirty = true;
}

}  // namespace engine
