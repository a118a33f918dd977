// What the game does to a body through its Rigidbody: velocities, forces, moves, sleep.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

using namespace physics_detail;

// ---- body access ----

// Each call first brings the world up to date, so a body added or changed this frame answers as built.
namespace {
// False both for a body that has no state and for one whose state is not in the world. The setters
// below then keep velocities in the Rigidbody's held fields instead of handing them to Bullet.
bool Live(const BodyState* b) {
    return b && b->InWorld;
}
}  // namespace

Vector3 PhysicsWorld::Velocity(const Rigidbody* body) const {
    impl->Flush();
    const BodyState* b = body->state;
    return b ? FromBt(b->Body->getLinearVelocity()) : body->heldVelocity;
}

void PhysicsWorld::SetVelocity(Rigidbody* body, Vector3 value) {
    impl->Flush();
    BodyState* b = body->state;
    if (!Live(b)) {
        body->heldVelocity = value;
        return;
    }
    // A live kinematic body ignores the call completely: nothing is kept in heldVelocity either.
    if (b->Kinematic) return;
    // The linear factor scales each axis, so a locked axis stays still: a factor of (1, 0, 1)
    // turns (2, 3, 4) into (2, 0, 4).
    b->Body->setLinearVelocity(ToBt(value) * b->Body->getLinearFactor());
    // Bullet does not move a sleeping body, so a non-zero velocity has to wake it. Setting zero
    // leaves a sleeper asleep.
    if (value.sqrMagnitude() > 0) b->Body->activate(true);
}

Vector3 PhysicsWorld::AngularVelocity(const Rigidbody* body) const {
    impl->Flush();
    const BodyState* b = body->state;
    return b ? FromBt(b->Body->getAngularVelocity()) : body->heldAngularVelocity;
}

void PhysicsWorld::SetAngularVelocity(Rigidbody* body, Vector3 value) {
    impl->Flush();
    BodyState* b = body->state;
    if (!Live(b)) {
        body->heldAngularVelocity = value;
        return;
    }
    if (b->Kinematic) return;
    b->Body->setAngularVelocity(ToBt(value) * b->Body->getAngularFactor());
    if (value.sqrMagnitude() > 0) b->Body->activate(true);
}

Vector3 PhysicsWorld::WorldCenterOfMass(const Rigidbody* body) const {
    impl->Flush();
    const BodyState* b = body->state;
    // Without a live, non-dormant body the object's own position stands in for the centre of mass.
    if (Live(b) && !b->Dormant()) return FromBt(b->Body->getCenterOfMassPosition());
    return body->transform()->position();
}

void PhysicsWorld::AddForce(Rigidbody* body, Vector3 force, ForceMode mode) {
    impl->Flush();
    BodyState* b = body->state;
    if (!Live(b)) {
        // A body that is not live collects only the two instant modes; Force and Acceleration are
        // dropped. An impulse of 10 on mass 2 adds 5 to the held velocity, and the lower bound
        // keeps a zero mass from dividing by zero.
        if (mode == ForceMode::Impulse) body->heldVelocity += force / std::max(body->mass(), 1e-6f);
        if (mode == ForceMode::VelocityChange) body->heldVelocity += force;
        return;
    }
    if (b->Kinematic) return;
    btRigidBody& rb = *b->Body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels it: an acceleration
            // of 3 on mass 2 becomes a force of 6, which again accelerates the body by 3.
            // VelocityChange does the same with impulses.
            rb.applyCentralForce(f * rb.getMass());
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb.applyCentralImpulse(f * rb.getMass());
            break;
    }
    // Bullet's apply calls do not wake a body themselves, so without this a sleeper would not
    // react.
    rb.activate(true);
}

void PhysicsWorld::AddForceAtPosition(Rigidbody* body, Vector3 force, Vector3 position, ForceMode mode) {
    impl->Flush();
    BodyState* b = body->state;
    // AddForce either holds the push or ignores it, as the mode and body require. The position is
    // lost, so no spin is kept for a body that is not live.
    if (!Live(b) || b->Kinematic) return AddForce(body, force, mode);
    btRigidBody& rb = *b->Body;
    const btVector3 f = ToBt(force);
    // Bullet wants the point as an offset from the centre of mass along world axes. A push through
    // the centre has a zero arm and causes no spin.
    const btVector3 arm = ToBt(position) - rb.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            rb.applyForce(f * rb.getMass(), arm);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            rb.applyImpulse(f * rb.getMass(), arm);
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddTorque(Rigidbody* body, Vector3 torque, ForceMode mode) {
    impl->Flush();
    BodyState* b = body->state;
    if (!Live(b)) {
        // VelocityChange is the one mode kept here: it can be added as it is, with neither the
        // inertia nor a step time.
        if (mode == ForceMode::VelocityChange) body->heldAngularVelocity += torque;
        return;
    }
    if (b->Kinematic) return;
    btRigidBody& rb = *b->Body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        // These two ignore the inertia, so they change the angular velocity directly.
        case ForceMode::Acceleration:
            // One fixed step's worth is added at once: with a step of 0.02, an acceleration of 10
            // adds 0.2. Setting the velocity bypasses Bullet's own use of the angular factor, so
            // it is applied by hand.
            rb.setAngularVelocity(rb.getAngularVelocity() +
                                  t * Time::fixedDeltaTime() * rb.getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::MovePosition(Rigidbody* body, Vector3 position) {
    impl->Flush();
    BodyState* b = body->state;
    if (!b) {
        body->transform()->setPosition(position);
        return;
    }
    // The first move starts from the current pose, so the rotation is kept. If MoveRotation has
    // already set a target, only its origin is replaced below, and the two calls combine in either
    // order.
    if (!b->HasMoveTarget) b->MoveTarget = PoseOf(body->transform());
    b->MoveTarget.setOrigin(ToBt(position));
    b->HasMoveTarget = true;
}

void PhysicsWorld::MoveRotation(Rigidbody* body, Quaternion rotation) {
    impl->Flush();
    BodyState* b = body->state;
    if (!b) {
        body->transform()->setRotation(rotation);
        return;
    }
    if (!b->HasMoveTarget) b->MoveTarget = PoseOf(body->transform());
    b->MoveTarget.setRotation(ToBt(rotation.normalized()));
    b->HasMoveTarget = true;
}

void PhysicsWorld::Teleport(Rigidbody* body) {
    BodyState* b = body->state;
    if (!b) return;
    // A pending move was asked for before the teleport and must not outlive it.
    b->HasMoveTarget = false;
    // The largest value marks the transform as not yet seen, so it has to be set before FollowBody
    // runs. ShapeChanged uses the same mark to have a collider placed again.
    b->SeenVersion = ~0ul;
    impl->FollowBody(*b);
}

void PhysicsWorld::WakeUp(Rigidbody* body) {
    impl->Flush();
    BodyState* b = body->state;
    if (Live(b) && !b->Kinematic) b->Body->activate(true);
}

void PhysicsWorld::Sleep(Rigidbody* body) {
    impl->Flush();
    BodyState* b = body->state;
    if (!Live(b) || b->Kinematic) return;
    // Clearing both velocities keeps the body from resuming its old motion when something wakes
    // it.
    b->Body->setLinearVelocity(btVector3(0, 0, 0));
    b->Body->setAngularVelocity(btVector3(0, 0, 0));
    // The forced form takes effect even where Bullet's ordinary setter would refuse, as it does
    // while deactivation is disabled.
    b->Body->forceActivationState(ISLAND_SLEEPING);
}

bool PhysicsWorld::IsSleeping(const Rigidbody* body) const {
    impl->Flush();
    const BodyState* b = body->state;
    // A body that is not live counts as sleeping, while a live kinematic one counts as awake.
    if (!Live(b) || b->Kinematic) return !Live(b);
    return !b->Body->isActive();
}

}  // namespace engine
