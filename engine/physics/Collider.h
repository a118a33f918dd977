// Base of the box, sphere and capsule colliders: a solid or trigger shape on its object, part of the nearest
// Rigidbody's body on its object or parents, or static without one.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Vector.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderState;
}

// Enabling, disabling, (de)activating, re-parenting and changing the shape take effect in the scene's
// physics world before its next step or query. Dimensions are in the object's local units (scaled with it).
class Collider : public Behaviour {
public:
    enum class ShapeKind { Box, Sphere, Capsule };
    // The shape in the collider's local space, before the object's scale.
    struct Geometry {
        ShapeKind Kind = ShapeKind::Box;
        Vector3 Center;
        Vector3 Size{1, 1, 1};  // box
        float Radius = 0.5f;    // sphere, capsule
        float Height = 2;       // capsule, end to end
        int Direction = 1;      // capsule axis: 0 X, 1 Y, 2 Z
    };

    static void Describe(FieldTable<Collider>& t);
    ~Collider() override;

    // A trigger reports OnTriggerEnter/Exit and never pushes anything.
    bool isTrigger() const { return trigger; }
    void setIsTrigger(bool value);
    Vector3 center() const { return centerOffset; }
    void setCenter(Vector3 value);

    // The body this collider is part of: the nearest active Rigidbody on its object or parents, or null.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the shape, from the transform as it is now.
    Bounds bounds() const;

    virtual Geometry GetGeometry() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Subclasses call this when a dimension changes; equal values cost nothing.
    void GeometryChanged();

private:
    friend class PhysicsWorld;
    Vector3 centerOffset;
    bool trigger = false;
    std::shared_ptr<PhysicsWorld> world;
    physics_detail::ColliderState* state = nullptr;
};

}  // namespace engine
