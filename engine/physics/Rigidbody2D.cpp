/*
 * Adapts the 3D body and collider to the XY plane by converting between 2D and 3D vectors and
 * leaving the simulation to the base classes. The body adds its plane constraints on enabling; the
 * box reports size and offset changes through GeometryChanged and hands out its shape as a thin 3D
 * box.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

TIPSY_COMPONENT(engine::Rigidbody2D);
TIPSY_COMPONENT(engine::BoxCollider2D);

namespace engine {

void Rigidbody2D::Describe(FieldTable<Rigidbody2D>& t) {
    t.Include<Rigidbody>();
}

void Rigidbody2D::OnEnable() {
    // Must precede the base call, so the body joins the world already held to its plane. OR keeps
    // constraints set elsewhere: FreezeRotationZ (64) becomes 64 + 56 = 120.
    setConstraints(constraints() | PlaneConstraints);
    Rigidbody::OnEnable();
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    Rigidbody::AddForce(Vector3(force.x, force.y, 0),
                        mode == ForceMode2D::Impulse ? ForceMode::Impulse : ForceMode::Force);
}

Vector2 Rigidbody2D::position2D() const {
    Vector3 p = position();
    return {p.x, p.y};
}

Vector2 Rigidbody2D::velocity2D() const {
    Vector3 v = velocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity2D(Vector2 value) {
    setVelocity(Vector3(value.x, value.y, 0));
}

float Rigidbody2D::angularVelocity2D() const {
    // The 3D body works in radians, so 1 radian per second reads as about 57.3.
    return angularVelocity().z * Mathf::Rad2Deg;
}

void BoxCollider2D::Describe(FieldTable<BoxCollider2D>& t) {
    t.Include<Collider>();
    t.Field("size", &BoxCollider2D::boxSize);
    t.Field("offset", &BoxCollider2D::boxOffset);
}

void BoxCollider2D::setSize(Vector2 value) {
    if (value == boxSize) return;
    boxSize = value;
    GeometryChanged();
}

void BoxCollider2D::setOffset(Vector2 value) {
    if (value == boxOffset) return;
    boxOffset = value;
    GeometryChanged();
}

Collider::Geometry BoxCollider2D::GetGeometry() const {
    Geometry g;
    g.Kind = ShapeKind::Box;
    g.Center = center() + Vector3(boxOffset.x, boxOffset.y, 0);
    g.Size = Vector3(boxSize.x, boxSize.y, Depth);
    return g;
}

}  // namespace engine
