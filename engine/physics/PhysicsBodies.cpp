// Rigidbodies in a physics world: their registration and settings, and building each body from the solid
// colliders on it and below it.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_detail;

// Wakes the surroundings while the body is still in the world, because Bullet drops its
// overlapping pairs on removal. The InWorld flag lets callers repeat the call without effect.
void PhysicsWorld::Impl::RemoveBody(BodyState& b) {
    if (!b.InWorld) return;
    WakeAround(*b.Body);
    world.removeRigidBody(b.Body.get());
    b.InWorld = false;
}

// Takes a body apart but keeps its btRigidBody, and with it the velocity, so that BuildBody can
// put it together again later. Remove uses it too, before the state is destroyed.
void PhysicsWorld::Impl::DetachBody(BodyState& b) {
    for (auto& j : joints)
        if (j->A == &b || j->B == &b) {
            // Bullet constraints hold references to their bodies, so they go before the body
            // leaves the world. Marking the joint dirty asks for it to be built again.
            RemoveConstraint(*j);
            j->Dirty = true;
        }
    RemoveBody(b);
    // The body must let go of the compound before the next line frees it.
    b.Body->setCollisionShape(&b.Empty);
    b.Compound.reset();
    b.Built = false;
    for (ColliderState* c : b.Children) c->ChildIndex = -1;
    b.Children.clear();
    b.Dirty = true;
    changed = true;
}

// Builds the body from scratch: collects its solid colliders, finds mass distribution and centre,
// sets the shape, then applies motion type and settings and adds it to the world. Bullet's body
// origin is the centre of mass, so CenterFrame holds the step from the object's Transform to it.
void PhysicsWorld::Impl::BuildBody(BodyState& b) {
    b.Dirty = false;
    if (b.Built) DetachBody(b);
    // DetachBody sets the flag again, so it is cleared a second time; otherwise the body would
    // stay marked for another rebuild.
    b.Dirty = false;
    b.Built = true;
    Rigidbody* rb = b.Owner;
    const Transform* t = rb->transform();
    const btTransform bodyPose = PoseOf(t);
    b.SeenVersion = t->version();
    b.SeenLayer = rb->gameObject()->layer();
    // Read before it is overwritten, because ApplyMotion needs to know whether the body has just
    // stopped being kinematic.
    const bool wasKinematic = b.Kinematic;
    b.Kinematic = rb->isKinematic();

    // The solid colliders of this body, placed relative to its Transform.
    std::vector<btScalar> masses;
    float totalVolume = 0;
    auto compound = std::make_unique<btCompoundShape>();
    for (auto& c : colliders) {
        // Triggers take no part in the body's shape or mass, so a body with nothing but triggers
        // is built as an empty one.
        if (c->Body != &b || c->Owner->isTrigger() || !c->Shape) continue;
        // The collider's pose as seen from the body: without rotation, a body at x = 10 and a
        // shape at x = 12 give an offset of 2.
        c->RelativePose = bodyPose.inverseTimes(ShapePose(c->Owner));
        c->SeenVersion = c->Owner->transform()->version();
        // Taken before the push, so it is the collider's position in Children. The compound is
        // filled in the same order, so the index fits there too.
        c->ChildIndex = static_cast<int>(b.Children.size());
        b.Children.push_back(c.get());
        masses.push_back(VolumeOf(c->Shape.get()));
        totalVolume += masses.back();
        compound->addChildShape(c->RelativePose, c->Shape.get());
    }
    const float mass = rb->mass();
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
    b.CenterFrame.setIdentity();
    if (b.Children.size() == 1) {
        // One collider is the body's shape, centred on its own frame: exact inertia, and Bullet's
        // continuous detection, which only sweeps convex bodies, works for it.
        ColliderState* only = b.Children.front();
        b.CenterFrame = only->RelativePose;
        only->Shape->calculateLocalInertia(mass, inertia);
        b.Body->setCollisionShape(only->Shape.get());
    } else if (!b.Children.empty()) {
        // Mass is shared out by volume: 10 over volumes 1 and 4 gives 2 and 8. When the volumes
        // add up to nothing the shares are equal, which avoids dividing by zero.
        for (auto& m : masses) m = totalVolume > 0 ? mass * m / totalVolume : mass / float(masses.size());
        // Bullet writes the centre of mass and principal axes into CenterFrame, and the inertia
        // about those axes into `inertia`.
        compound->calculatePrincipalAxisTransform(masses.data(), b.CenterFrame, inertia);
        // Children are placed around the centre of mass, which is the Bullet body's origin.
        auto centred = std::make_unique<btCompoundShape>();
        const btTransform toCentre = b.CenterFrame.inverse();
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            centred->addChildShape(toCentre * compound->getChildTransform(i), compound->getChildShape(i));
        b.Compound = std::move(centred);
        b.Body->setCollisionShape(b.Compound.get());
    } else {
        b.Body->setCollisionShape(&b.Empty);
    }
    ApplyMotion(b, inertia, wasKinematic);
    ApplySettings(b);
    // CenterFrame turns the Transform's pose into the Bullet body's. A move still pending on a
    // dynamic body takes the place of the Transform's pose, so a rebuild does not lose it.
    const btTransform bulletPose =
        (b.HasMoveTarget && !b.Kinematic ? b.MoveTarget : bodyPose) * b.CenterFrame;
    b.Body->setWorldTransform(bulletPose);
    // Bullet derives a kinematic body's velocity from the difference between these two poses, so
    // both are set to keep a rebuild from looking like motion.
    b.Body->setInterpolationWorldTransform(bulletPose);
    b.Tag = ObjectTag{&b, nullptr, b.Kinematic ? ObjectTag::Kind::Kinematic : ObjectTag::Kind::Dynamic,
                      b.SeenLayer, false};
    // An empty body gets a collision mask of 0, since it has no shape to collide with.
    world.addRigidBody(b.Body.get(), btBroadphaseProxy::DefaultFilter,
                       b.Children.empty() ? 0 : btBroadphaseProxy::AllFilter);
    // Comes after the add, because addRigidBody can itself give the body the world's gravity.
    ApplyGravity(b);
    b.InWorld = true;
    if (!b.Kinematic) b.Body->activate(true);
    // Joints that have no constraint get another try now that this body is in the world.
    for (auto& j : joints)
        if (!j->Constraint) j->Dirty = true;
}

void PhysicsWorld::Impl::ApplyMotion(BodyState& b, const btVector3& inertia, bool wasKinematic) {
    btRigidBody& body = *b.Body;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.Kinematic) {
        // A mass of 0 makes Bullet set the static flag. The next line writes the flags copied
        // earlier, without that one, so the order of the two matters.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(b.Dormant() ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    } else {
        body.setMassProps(b.Owner->mass(), inertia);
        body.setCollisionFlags(flags);
        // The forced call is needed because Bullet's plain setActivationState does not leave
        // DISABLE_DEACTIVATION.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        // A released kinematic body starts at rest: the speed Bullet derived from its last move may
        // come from a jump of its Transform.
        if (wasKinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    body.updateInertiaTensor();
}

// Damping, frozen axes, continuous detection: what the component's settings say.
void PhysicsWorld::Impl::ApplySettings(BodyState& b) {
    const Rigidbody* rb = b.Owner;
    btRigidBody& body = *b.Body;
    // Bullet multiplies velocity by (1 - damping) to the power of the time step, so this makes
    // speed fall as exp(-drag * time). Drag 1 gives about 0.632, leaving some 37% after a second;
    // negative drag counts as 0.
    const float linear = 1.0f - std::exp(-std::max(rb->drag(), 0.0f));
    const float angular = 1.0f - std::exp(-std::max(rb->angularDrag(), 0.0f));
    body.setDamping(linear, angular);
    const RigidbodyConstraints f = rb->constraints();
    auto free = [f](RigidbodyConstraints flag) { return HasAll(f, flag) ? 0.0f : 1.0f; };
    body.setLinearFactor({free(RigidbodyConstraints::FreezePositionX),
                          free(RigidbodyConstraints::FreezePositionY),
                          free(RigidbodyConstraints::FreezePositionZ)});
    body.setAngularFactor({free(RigidbodyConstraints::FreezeRotationX),
                           free(RigidbodyConstraints::FreezeRotationY),
                           free(RigidbodyConstraints::FreezeRotationZ)});
    body.setFriction(kDefaultFriction);
    if (rb->collisionDetectionMode() != CollisionDetectionMode::Discrete && !b.Children.empty()) {
        // Uses the thinnest side of any child's own box. A smallest side of 0.2 gives a threshold
        // of 0.1 and a sphere radius of 0.08, less than half that side.
        float smallest = BT_LARGE_FLOAT;
        for (ColliderState* c : b.Children) {
            btVector3 mn, mx;
            c->Shape->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 size = mx - mn;
            smallest = std::min({smallest, size.x(), size.y(), size.z()});
        }
        body.setCcdMotionThreshold(0.5f * smallest);
        body.setCcdSweptSphereRadius(0.4f * smallest);
    } else {
        // A threshold of 0 turns Bullet's continuous detection off, which also clears what an
        // earlier mode had set.
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
}

void PhysicsWorld::Impl::ApplyGravity(BodyState& b) {
    btRigidBody& body = *b.Body;
    if (b.Owner->useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity));
    } else {
        // The flag keeps Bullet from handing the world's gravity to this body when it is added or
        // when the world's gravity is set.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

// Creates the state with an empty shape and does not put the body in the world; BuildBody does
// that. Adding a body that already has a state creates nothing new.
void PhysicsWorld::Add(Rigidbody* body) {
    impl->changed = true;
    if (body->state) return;
    auto state = std::make_unique<BodyState>();
    state->Owner = body;
    btRigidBody::btRigidBodyConstructionInfo info(body->mass(), nullptr, &state->Empty);
    info.m_friction = kDefaultFriction;
    state->Body = std::make_unique<btRigidBody>(info);
    state->Body->setUserPointer(&state->Tag);
    // Velocities saved by Remove are given back, so a dynamic body that was taken out and added
    // again keeps its motion.
    state->Body->setLinearVelocity(ToBt(body->heldVelocity));
    state->Body->setAngularVelocity(ToBt(body->heldAngularVelocity));
    if (body->maxDepenetrationVelocity() < kNoCap) ++impl->cappedBodies;
    body->state = state.get();
    impl->bodies.push_back(std::move(state));
    impl->structureDirty = true;
}

void PhysicsWorld::Remove(Rigidbody* body) {
    impl->changed = true;
    BodyState* b = body->state;
    if (!b) return;
    // Detached bodies keep their velocity too (a collider leaving first detaches the body).
    if (!b->Kinematic) {
        // Must be read before the state is erased below. A kinematic body leaves the held values
        // as they were.
        body->heldVelocity = FromBt(b->Body->getLinearVelocity());
        body->heldAngularVelocity = FromBt(b->Body->getAngularVelocity());
    }
    impl->DetachBody(*b);
    for (auto& c : impl->colliders)
        if (c->Body == b) {
            impl->RemoveObject(*c);
            // Colliders point at the state without owning it, so the link is cut before the state
            // is destroyed; the dirty flag has them set up anew.
            c->Body = nullptr;
            c->ObjectDirty = true;
        }
    for (auto& j : impl->joints)
        if (j->A == b || j->B == b) {
            impl->RemoveConstraint(*j);
            j->Dirty = true;
        }
    if (body->maxDepenetrationVelocity() < kNoCap) --impl->cappedBodies;
    body->state = nullptr;
    std::erase_if(impl->bodies, [b](auto& p) { return p.get() == b; });
    impl->structureDirty = true;
}

void PhysicsWorld::SettingsChanged(Rigidbody* body) {
    impl->changed = true;
    BodyState* b = body->state;
    if (!b) return;
    // Counted afresh because the cap's previous value is not known here, so adding or subtracting
    // one could go wrong.
    impl->cappedBodies =
        static_cast<int>(std::count_if(impl->bodies.begin(), impl->bodies.end(), [](auto& s) {
            return s->Owner->maxDepenetrationVelocity() < kNoCap;
        }));
    // A body outside the world needs nothing more, since BuildBody reads the settings from the
    // component when it puts it in.
    if (!b->InWorld) return;
    // Bullet stores the inverse mass, so the value read back may be slightly rounded. The
    // tolerance scales with the mass: at 1000 it is 0.001.
    const bool massChanged =
        !b->Kinematic && std::fabs(b->Body->getMass() - body->mass()) > 1e-6f * body->mass();
    if (body->isKinematic() != b->Kinematic || massChanged) {
        // Mass and motion type affect the inertia, the flags and the tag, so these changes go
        // through a full rebuild; the rest is applied in place below.
        b->Dirty = true;
        return;
    }
    impl->ApplySettings(*b);
    impl->ApplyGravity(*b);
    b->Wake();
}

}  // namespace engine
