// Bodies and box colliders of the XY plane. A Rigidbody2D is a Rigidbody that never leaves its plane: its z
// position and its turns about x and y are held, and it reads and takes its placement, velocity and forces
// as 2D vectors. 2D bodies share the scene's physics world with the 3D ones (the same gravity, layers and
// callbacks); give them layers of their own where the two must not meet.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

enum class ForceMode2D {
    Force,    // a force in newtons, applied over the next step
    Impulse,  // an instant change of momentum: velocity changes by impulse / mass
};

class Rigidbody2D : public Rigidbody {
public:
    static constexpr RigidbodyConstraints PlaneConstraints = RigidbodyConstraints::FreezePositionZ |
                                                             RigidbodyConstraints::FreezeRotationX |
                                                             RigidbodyConstraints::FreezeRotationY;

    static void Describe(FieldTable<Rigidbody2D>& t);

    using Rigidbody::AddForce;
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

    Vector2 position2D() const;  // the world x and y of the body's object
    Vector2 velocity2D() const;
    void setVelocity2D(Vector2 value);
    float angularVelocity2D() const;  // degrees per second about z, counter-clockwise positive

    // Holds the plane constraints whatever the template or game code set.
    void OnEnable() override;
};

// A box in the object's XY plane: `size` wide and high around `offset`, one local unit deep so that 2D
// bodies at the same z meet.
class BoxCollider2D : public Collider {
public:
    static constexpr float Depth = 1;

    static void Describe(FieldTable<BoxCollider2D>& t);

    Vector2 size() const { return boxSize; }
    void setSize(Vector2 value);
    Vector2 offset() const { return boxOffset; }
    void setOffset(Vector2 value);

    Geometry GetGeometry() const override;

private:
    Vector2 boxSize{1, 1};
    Vector2 boxOffset;
};

}  // namespace engine

TIPSY_ENUM_NAMES(engine::ForceMode2D, {engine::ForceMode2D::Force, "Force"},
                 {engine::ForceMode2D::Impulse, "Impulse"});
