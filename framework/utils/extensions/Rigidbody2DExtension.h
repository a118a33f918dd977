// The 2D body helper of the core library: a push away from a point that weakens linearly to nothing at
// `radius`, with an optional lift.
#pragma once

#include "engine/core/Vector.h"

namespace engine {
class Rigidbody2D;
}

namespace Classes::Core::Extensions {

// The body's offset from the point, measured in the body's plane (the point taken at the body's own z),
// gives the direction; the force is scaled by 1 - distance / radius and nothing is pushed beyond it (nor
// anywhere when the radius is not positive).
void AddExplosionForce(engine::Rigidbody2D* body, float force, engine::Vector3 position, float radius);
// As above but measured in 3D, then a lift of (0, 1) x force x (1 - upliftModifier / radius) is added too.
void AddExplosionForce(engine::Rigidbody2D* body, float force, engine::Vector3 position, float radius,
                       float upliftModifier);

}  // namespace Classes::Core::Extensions
