// Bullet shapes for the colliders' geometry.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

using namespace physics_detail;

namespace physics_detail {

// Drops the signs, so a mirrored object gets the same sizes as its unmirrored twin.
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Only size is baked in here: the collider's centre and rotation come from ShapePose, so a change
// of scale needs a new shape while a move does not.
std::unique_ptr<btCollisionShape> MakeShape(const Collider::Geometry& g, Vector3 scale) {
    constexpr float kMin = 1e-4f;
    const Vector3 s = Abs(scale);
    switch (g.Kind) {
        case Collider::ShapeKind::Box: {
            // Size is the full edge length and Bullet takes half: Size (2, 1, 1) at scale (1, -3,
            // 1) gives half extents (1, 1.5, 0.5).
            Vector3 half = Vector3::Scale(Abs(g.Size), s) * 0.5f;
            half = Vector3::Max(half, {kMin, kMin, kMin});
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin lies inside the box; keep it small enough for thin boxes.
            box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case Collider::ShapeKind::Sphere:
            // A sphere cannot stretch, so the largest scale axis sets its radius.
            return std::make_unique<btSphereShape>(
                std::max(std::fabs(g.Radius) * std::max({s.x, s.y, s.z}), kMin));
        case Collider::ShapeKind::Capsule: {
            // Clamped because it indexes the scale vector below.
            const int axis = std::clamp(g.Direction, 0, 2);
            const float along = s[axis];
            const float across = axis == 0   ? std::max(s.y, s.z)
                                 : axis == 1 ? std::max(s.x, s.z)
                                             : std::max(s.x, s.y);
            const float r = std::max(std::fabs(g.Radius) * across, kMin);
            // Bullet's capsule height excludes the caps. Height 2 with radius 0.5 leaves 1; Height
            // 1 or less leaves 0, and the shape becomes a sphere.
            const float h = std::max(std::fabs(g.Height) * along - 2 * r, 0.0f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    // A kind outside the enum still yields a valid shape, never null.
    return std::make_unique<btSphereShape>(kMin);
}

float VolumeOf(const btCollisionShape* shape) {
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            return 8 * h.x() * h.y() * h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape*>(shape)->getRadius();
            return 4.18879f * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            // The X and Z capsules derive from btCapsuleShape and report the same type, so this
            // cast covers all three axes.
            auto* c = static_cast<const btCapsuleShape*>(shape);
            float r = c->getRadius(), h = 2 * c->getHalfHeight();
            return Mathf::PI * r * r * h + 4.18879f * r * r * r;
        }
        default:
            return 1;
    }
}

}  // namespace physics_detail

}  // namespace engine
