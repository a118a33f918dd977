/*
 * Describes a sphere to the collider base class: its geometry is built afresh from the current
 * centre and radius on each call, and a changed radius is stored before GeometryChanged announces
 * it.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/ComponentRegistry.h"

TIPSY_COMPONENT(engine::SphereCollider);

namespace engine {

void SphereCollider::Describe(FieldTable<SphereCollider>& t) {
    t.Include<Collider>();
    t.Field("radius", &SphereCollider::sphereRadius);
}

void SphereCollider::setRadius(float value) {
    if (value == sphereRadius) return;
    sphereRadius = value;
    GeometryChanged();
}

Collider::Geometry SphereCollider::GetGeometry() const {
    Geometry g;
    g.Kind = ShapeKind::Sphere;
    g.Center = center();
    g.Radius = sphereRadius;
    return g;
}

}  // namespace engine
