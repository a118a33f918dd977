/*
 * Stores a box's edge lengths and packs them with the inherited centre into a Geometry.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentRegistry.h"

TIPSY_COMPONENT(engine::BoxCollider);

namespace engine {

void BoxCollider::Describe(FieldTable<BoxCollider>& t) {
    t.Include<Collider>();
    t.Field("size", &BoxCollider::boxSize);
}

void BoxCollider::setSize(Vector3 value) {
    // Setting the same size again returns early, without calling GeometryChanged.
    if (value == boxSize) return;
    boxSize = value;
    GeometryChanged();
}

Collider::Geometry BoxCollider::GetGeometry() const {
    Geometry g;
    g.Kind = ShapeKind::Box;
    g.Center = center();
    g.Size = boxSize;
    return g;
}

}  // namespace engine
