// Ray casts, sphere casts and overlap tests against a physics world.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/GameObject.h"

namespace engine {

using namespace physics_detail;

namespace {

bool InLayerMask(int layerMask, int layer) {
    // The range is tested before the shift because shifting by a negative amount or by 32 and more
    // is undefined. A mask of 5 accepts layers 0 and 2.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

// What a query accepts: a collider on a layer of the mask, triggers only when asked for.
bool QueryAccepts(const ColliderState* c, int layerMask, bool hitTriggers) {
    if (!c || !c->Owner) return false;
    if (c->BuiltTrigger && !hitTriggers) return false;
    return InLayerMask(layerMask, c->Owner->gameObject()->layer());
}

}  // namespace

// How far a query needs to look: everything in the world lies within this distance of the origin.
float PhysicsWorld::Impl::QueryLength(Vector3 origin, float maxDistance, float radius) {
    // On each axis the farther side of the world's bounds is taken: bounds from -10 to 30 and an
    // origin at 5 give 25. The length of the three together reaches the farthest corner.
    btVector3 mn, mx;
    broadphase.getBroadphaseAabb(mn, mx);
    const btVector3 o = ToBt(origin);
    btVector3 far(std::max(std::fabs(mn.x() - o.x()), std::fabs(mx.x() - o.x())),
                  std::max(std::fabs(mn.y() - o.y()), std::fabs(mx.y() - o.y())),
                  std::max(std::fabs(mn.z() - o.z()), std::fabs(mx.z() - o.z())));
    const float reach = far.length() + radius + 1.0f;
    // An infinite distance would give Bullet an end point that is not finite, so the reach
    // replaces it. With a reach of 26, a maximum of 100 becomes 26, while 10 stays 10.
    return std::isfinite(maxDistance) ? std::min(maxDistance, reach) : reach;
}

// ---- queries ----

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, bool hitTriggers) {
    const Vector3 dir = direction.normalized();
    // The negated test also turns away a NaN distance. On every false return, hit is left as the
    // caller passed it.
    if (dir == Vector3::zero() || !(maxDistance > 0)) return false;
    // Brings in transforms moved since the last step, so it must come before the world's bounds
    // are read.
    SyncTransforms();
    const float length = impl->QueryLength(origin, maxDistance, 0);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);

    struct Callback : btCollisionWorld::RayResultCallback {
        int Mask;
        bool Triggers;
        ColliderState* Hit = nullptr;
        btVector3 Normal;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ObjectTag* tag = TagOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            if (!tag) return false;
            // A tag without a collider belongs to an object that may hold several, so it is let
            // through here, and addSingleResult judges the one that was hit.
            return !tag->Collider || QueryAccepts(tag->Collider, Mask, Triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // For a compound shape Bullet passes the child's index in this field; -1 means no part
            // was named.
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderState* c = ColliderAt(r.m_collisionObject, child);
            // Returning the old fraction leaves the ray as long as it was, so a refused collider
            // does not hide those behind it.
            if (!QueryAccepts(c, Mask, Triggers)) return m_closestHitFraction;
            // Bullet cuts the ray to this fraction, so later results can only be nearer and the
            // last one accepted is the closest.
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            Hit = c;
            Normal = normalInWorldSpace
                         ? r.m_hitNormalLocal
                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    } cb;
    cb.Mask = layerMask;
    cb.Triggers = hitTriggers;
    impl->world.rayTest(from, to, cb);
    if (!cb.Hit) return false;
    hit = RaycastHit{};
    hit.Collider = cb.Hit->Owner;
    hit.Rigidbody = cb.Hit->Body ? cb.Hit->Body->Owner : nullptr;
    // The fraction refers to the shortened length, not to maxDistance: 0.5 of a 26 unit ray is 13.
    hit.Distance = cb.m_closestHitFraction * length;
    hit.Point = origin + dir * hit.Distance;
    hit.Normal = FromBt(cb.Normal).normalized();
    return true;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                              float maxDistance, int layerMask, bool hitTriggers) {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0) || !(radius > 0)) return false;
    SyncTransforms();
    // The radius lengthens the reach, since the sphere's centre may travel past the bounds while
    // its surface still touches something.
    const float length = impl->QueryLength(origin, maxDistance, radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    btSphereShape sphere(radius);

    struct Callback : btCollisionWorld::ConvexResultCallback {
        int Mask;
        bool Triggers;
        ColliderState* Hit = nullptr;
        btVector3 Normal, Point;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ObjectTag* tag = TagOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            if (!tag) return false;
            // As in Raycast, objects with several colliders pass here and are judged by the
            // collider hit.
            return !tag->Collider || QueryAccepts(tag->Collider, Mask, Triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderState* c = ColliderAt(r.m_hitCollisionObject, child);
            // The unchanged fraction lets the sweep go on past a refused collider.
            if (!QueryAccepts(c, Mask, Triggers)) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            Hit = c;
            Normal = normalInWorldSpace
                         ? r.m_hitNormalLocal
                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // Despite its name, Bullet gives this point in world space, so it needs no transform.
            Point = r.m_hitPointLocal;
            return r.m_hitFraction;
        }
    } cb;
    cb.Mask = layerMask;
    cb.Triggers = hitTriggers;
    // Bullet's sweep does not report colliders the sphere overlaps where it starts.
    impl->world.convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (!cb.Hit) return false;
    hit = RaycastHit{};
    hit.Collider = cb.Hit->Owner;
    hit.Rigidbody = cb.Hit->Body ? cb.Hit->Body->Owner : nullptr;
    // This is how far the sphere's centre travels before contact, not the distance from the origin
    // to hit.Point.
    hit.Distance = cb.m_closestHitFraction * length;
    hit.Point = FromBt(cb.Point);
    hit.Normal = FromBt(cb.Normal).normalized();
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 position, float radius, int layerMask,
                                                   bool hitTriggers) {
    std::vector<Collider*> out;
    if (!(radius > 0)) return out;
    SyncTransforms();
    btSphereShape sphere(radius);
    // The probe is never added to the world; contactTest only compares it with what is there, so
    // it can live on the stack.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));

    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* Probe;
        int Mask;
        bool Triggers;
        // One collider can yield several contact points. The set lets each be listed once, while
        // Out keeps the order in which they were found.
        std::set<ColliderState*> Seen;
        std::vector<Collider*>* Out;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const ObjectTag* tag = TagOf(o);
            if (o == Probe || !tag) return false;
            return !tag->Collider || QueryAccepts(tag->Collider, Mask, Triggers);
        }
        btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            if (pt.getDistance() > 0) return 0;  // near but not touching
            // Bullet may pass the probe on either side, so the other object and its child index
            // are picked to match.
            const bool probeFirst = w0->getCollisionObject() == Probe;
            const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            ColliderState* c = ColliderAt(other, probeFirst ? index1 : index0);
            // The filter runs again because needsCollision passes a whole body, whose colliders
            // may differ in layer or trigger setting. It comes before the insert, so refused
            // colliders never enter Seen.
            if (QueryAccepts(c, Mask, Triggers) && Seen.insert(c).second) Out->push_back(c->Owner);
            return 0;
        }
    } cb;
    cb.Probe = &probe;
    cb.Mask = layerMask;
    cb.Triggers = hitTriggers;
    cb.Out = &out;
    impl->world.contactTest(&probe, cb);
    return out;
}

}  // namespace engine
