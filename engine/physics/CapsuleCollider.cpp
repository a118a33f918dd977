/*
 * Stores a capsule's radius, height and axis and packs them with the inherited centre into a
 * Geometry. The setters call GeometryChanged only when a value differs, and the axis is checked
 * both in its setter and on enabling.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

TIPSY_COMPONENT(engine::CapsuleCollider);

namespace engine {

void CapsuleCollider::Describe(FieldTable<CapsuleCollider>& t) {
    t.Include<Collider>();
    t.Field("radius", &CapsuleCollider::capsuleRadius);
    t.Field("height", &CapsuleCollider::capsuleHeight);
    // Bound straight to the field, so a loaded value skips the check in setDirection.
    t.Field("direction", &CapsuleCollider::axis);
}

void CapsuleCollider::setRadius(float value) {
    if (value == capsuleRadius) return;
    capsuleRadius = value;
    GeometryChanged();
}

void CapsuleCollider::setHeight(float value) {
    if (value == capsuleHeight) return;
    capsuleHeight = value;
    GeometryChanged();
}

namespace {

bool ValidDirection(const CapsuleCollider& c, int value) {
    if (value >= 0 && value <= 2) return true;
    Log::Error("CapsuleCollider on \"" + c.gameObject()->name() + "\": direction " + std::to_string(value) +
               " is not 0 (X), 1 (Y) or 2 (Z)");
    return false;
}

}  // namespace

void CapsuleCollider::OnEnable() {
    // A template may have written any integer; the capsule then stands upright.
    if (!ValidDirection(*this, axis)) axis = 1;
    // Runs after the axis is corrected, so the base class starts with a valid direction.
    Collider::OnEnable();
}

void CapsuleCollider::setDirection(int value) {
    if (!ValidDirection(*this, value)) return;
    if (value == axis) return;
    axis = value;
    GeometryChanged();
}

Collider::Geometry CapsuleCollider::GetGeometry() const {
    Geometry g;
    g.Kind = ShapeKind::Capsule;
    g.Center = center();
    // Radius and height go out as stored; no minimum height is applied here.
    g.Radius = capsuleRadius;
    g.Height = capsuleHeight;
    g.Direction = axis;
    return g;
}

}  // namespace engine
