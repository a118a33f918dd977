// What OnCollisionEnter receives: the other collider, its body and object, where the two touch and how hard
// they met. Built by the physics world after a step; the pointers in it are valid during the callback only.
#pragma once

#include <vector>

#include "engine/core/Vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 Point;         // world position, halfway between the two surfaces
    Vector3 Normal;        // world direction from the other collider towards this one
    float Separation = 0;  // world units; negative while the surfaces overlap
    engine::Collider* ThisCollider = nullptr;
    engine::Collider* OtherCollider = nullptr;
};

struct Collision {
    engine::Collider* Collider = nullptr;      // the other collider
    engine::Rigidbody* Rigidbody = nullptr;    // the other collider's body; null when it is static
    engine::GameObject* GameObject = nullptr;  // the other collider's object
    // The other body's velocity minus this one's just before the step that made the contact, world units
    // per second (a static side counts as still).
    Vector3 RelativeVelocity;
    // Sum of the impulses the solver applied to keep the two apart, pointing towards this collider (N·s).
    Vector3 Impulse;
    std::vector<ContactPoint> Contacts;

    int contactCount() const { return static_cast<int>(Contacts.size()); }
    const ContactPoint& GetContact(int index) const { return Contacts.at(static_cast<size_t>(index)); }
    Transform* transform() const;
};

}  // namespace engine
