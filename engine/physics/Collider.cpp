/*
 * Ties a collider component to its scene's physics world and works out the world-space box around
 * its shape. Enabling registers it, disabling or destruction takes it out, and a setter that
 * really changes a value reports it through GeometryChanged, which does nothing until enabling has
 * set `world`. The box comes from the transform and the subclass's GetGeometry at the time of the
 * call, without asking the world.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

TIPSY_COMPONENT(engine::Collider);

namespace engine {

void Collider::Describe(FieldTable<Collider>& t) {
    t.Field("isTrigger", &Collider::trigger);
    t.Field("center", &Collider::centerOffset);
}

Collider::~Collider() {
    if (world) world->Remove(this);
}

void Collider::setIsTrigger(bool value) {
    if (value == trigger) return;
    trigger = value;
    GeometryChanged();
}

void Collider::setCenter(Vector3 value) {
    if (value == centerOffset) return;
    centerOffset = value;
    GeometryChanged();
}

void Collider::GeometryChanged() {
    if (world) world->ShapeChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    const Geometry g = GetGeometry();
    const Transform* t = transform();
    const Vector3 s = t->lossyScale();
    const Vector3 c = t->TransformPoint(g.Center);
    Bounds b(c, Vector3::zero());
    if (g.Kind == ShapeKind::Box) {
        const Vector3 half = g.Size * 0.5f;
        // The three low bits of i pick the signs of a corner: i = 5 (binary 101) gives +x, -y, +z.
        for (int i = 0; i < 8; ++i) {
            Vector3 corner{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
            b.Encapsulate(t->TransformPoint(g.Center + corner));
        }
        return b;
    }
    // A mirrored object has a negative scale, which must not turn a radius or height negative.
    const Vector3 a{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    if (g.Kind == ShapeKind::Sphere) {
        const float r = std::fabs(g.Radius) * std::max({a.x, a.y, a.z});
        b.extents = {r, r, r};
        return b;
    }
    const int axis = std::clamp(g.Direction, 0, 2);
    const float across = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
    const float r = std::fabs(g.Radius) * across;
    // Height runs end to end, so the caps come off: height 2 and radius 0.5 at scale 1 leave 0.5.
    // A capsule shorter than its two caps gives 0, a sphere.
    const float half = std::max(std::fabs(g.Height) * a[axis] * 0.5f - r, 0.0f);
    Vector3 dir;
    dir[axis] = 1;
    const Vector3 tip = t->rotation() * dir * half;
    b.SetMinMax(Vector3::Min(c - tip, c + tip) - Vector3(r, r, r),
                Vector3::Max(c - tip, c + tip) + Vector3(r, r, r));
    return b;
}

void Collider::OnEnable() {
    Scene* scene = gameObject()->scene();
    if (!scene || !scene->RunsLifecycle()) return;
    world = PhysicsWorld::For(*scene);
    world->Add(this);
}

void Collider::OnDisable() {
    if (world) world->Remove(this);
}

}  // namespace engine
