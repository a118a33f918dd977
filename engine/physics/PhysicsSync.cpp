// Bringing a physics world up to date with its scene: which colliders belong to which body, shapes and
// objects rebuilt where something changed, and Transforms the game moved followed before each step.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_detail;

namespace {

// A kinematic body whose Transform jumps further than this in one step is teleported, not swept: it
// neither gains that speed nor shoves what lies between (world units).
constexpr float kTeleportDistance = 1.0f;

bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    return std::fabs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}

}  // namespace

BodyState* PhysicsWorld::Impl::NearestBody(const Transform* from) const {
    for (const Transform* t = from; t; t = t->parent()) {
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->state && rb->world.get() && &*rb->world->impl == this) return rb->state;
    }
    return nullptr;
}

int PhysicsWorld::Impl::DepthOf(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

// Everything flagged while it runs is also handled in the same pass.
void PhysicsWorld::Impl::Flush() {
    if (!changed) return;
    if (structureDirty) ResolveStructure();
    for (auto& b : bodies)
        if (b->Dirty && b->Built) DetachBody(*b);
    for (auto& c : colliders) {
        if (!c->ShapeDirty) continue;
        // Nothing in the world may still point at the old shape when it goes.
        if (c->Body && c->ChildIndex >= 0) DetachBody(*c->Body);
        RemoveObject(*c);
        c->Shape = MakeShape(c->Owner->GetGeometry(), c->Owner->transform()->lossyScale());
        c->BuiltGeometry = c->Owner->GetGeometry();
        c->BuiltScale = c->Owner->transform()->lossyScale();
        c->ShapeDirty = false;
        c->ObjectDirty = true;
    }
    for (auto& c : colliders)
        if (c->ObjectDirty) BuildObject(*c);
    for (auto& b : bodies)
        if (b->Dirty) BuildBody(*b);
    for (auto& j : joints)
        if (j->Dirty) BuildJoint(*j);
    if (depthOrderDirty) SortByDepth();
    changed = false;
}

// Who belongs to which body, after colliders or bodies came or went.
void PhysicsWorld::Impl::ResolveStructure() {
    structureDirty = false;
    depthOrderDirty = true;
    for (auto& b : bodies) {
        BodyState* parent = NearestBody(b->Owner->transform()->parent());
        b->Parent = parent;
        b->Depth = DepthOf(b->Owner->transform());
    }
    for (auto& c : colliders) {
        BodyState* body = ResolveBody(c->Owner);
        if (body == c->Body) continue;
        if (c->Body) c->Body->Dirty = true;
        if (body) body->Dirty = true;
        c->Body = body;
        c->ObjectDirty = true;
    }
}

void PhysicsWorld::Impl::SortByDepth() {
    depthOrderDirty = false;
    bodiesByDepth.clear();
    for (auto& b : bodies) bodiesByDepth.push_back(b.get());
    std::stable_sort(bodiesByDepth.begin(), bodiesByDepth.end(),
                     [](const BodyState* a, const BodyState* b) { return a->Depth < b->Depth; });
}

void PhysicsWorld::Impl::SyncTransforms() {
    if (Physics::collisionMatrixVersion() != matrixVersion || Physics::contactPairsMode() != pairsMode) {
        matrixVersion = Physics::collisionMatrixVersion();
        pairsMode = Physics::contactPairsMode();
        Refilter();
    }
    Flush();
    for (auto& c : colliders) FollowCollider(*c);
    for (auto& b : bodies) FollowBody(*b);
    Flush();
}

// Pairs already found keep their old verdict; every object is re-added so the filter sees it again.
void PhysicsWorld::Impl::Refilter() {
    for (auto& c : colliders)
        if (c->InWorld || c->Object) c->ObjectDirty = true;
    for (auto& b : bodies) b->Dirty = true;
    changed = true;
}

void PhysicsWorld::Impl::FollowCollider(ColliderState& c) {
    const Transform* t = c.Owner->transform();
    const int layer = c.Owner->gameObject()->layer();
    if (t->version() == c.SeenVersion && layer == c.SeenLayer) return;
    const bool layerChanged = layer != c.SeenLayer;
    c.SeenVersion = t->version();
    c.SeenLayer = layer;
    if (ResolveBody(c.Owner) != c.Body) {
        structureDirty = changed = true;
        return;
    }
    if (!(t->lossyScale() == c.BuiltScale)) {
        c.ShapeDirty = changed = true;
        return;
    }
    if (c.Object) {
        if (layerChanged) {
            c.ObjectDirty = changed = true;
            return;
        }
        MoveObject(c);
        return;
    }
    if (c.Body && c.ChildIndex >= 0) {
        const btTransform rel = PoseOf(c.Body->Owner->transform()).inverseTimes(ShapePose(c.Owner));
        if (SamePose(rel, c.RelativePose)) return;
        if (c.Body->Kinematic && c.Body->Compound) {
            c.RelativePose = rel;
            c.Body->Compound->updateChildTransform(c.ChildIndex, c.Body->CenterFrame.inverse() * rel);
        } else {
            c.Body->Dirty = changed = true;  // the centre of mass moves too
        }
    }
}

void PhysicsWorld::Impl::MoveObject(ColliderState& c) {
    const btTransform pose = ShapePose(c.Owner);
    if (SamePose(pose, c.Object->getWorldTransform())) return;
    WakeAround(*c.Object);
    c.Object->setWorldTransform(pose);
    c.Object->setInterpolationWorldTransform(pose);
    if (c.InWorld) world.updateSingleAabb(c.Object.get());
    WakeAround(*c.Object);
}

void PhysicsWorld::Impl::FollowBody(BodyState& b) {
    if (!b.InWorld) return;
    const Transform* t = b.Owner->transform();
    if (b.Owner->gameObject()->layer() != b.SeenLayer) {
        b.Dirty = changed = true;
        return;
    }
    btRigidBody& body = *b.Body;
    if (b.HasMoveTarget) {
        const btTransform pose = b.MoveTarget * b.CenterFrame;
        body.setWorldTransform(pose);
        if (!b.Kinematic) {
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
            b.HasMoveTarget = false;
        }
        return;
    }
    if (b.Dormant() || t->version() == b.SeenVersion) return;
    b.SeenVersion = t->version();
    const btTransform pose = PoseOf(t) * b.CenterFrame;
    if (SamePose(pose, body.getWorldTransform())) return;
    body.setWorldTransform(pose);
    if (!b.Kinematic) {
        // Moved by the game: a teleport that keeps the velocity.
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
    } else if (pose.getOrigin().distance(body.getInterpolationWorldTransform().getOrigin()) >
               kTeleportDistance) {
        body.setInterpolationWorldTransform(pose);
    }
    world.updateSingleAabb(&body);  // queries before the next step see it there
}

}  // namespace engine
