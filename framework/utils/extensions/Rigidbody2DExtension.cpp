/*
 * Turns a body's offset from a point into a force along that offset which fades with distance;
 * both overloads check body and radius first, since the helper divides by the radius untested.
 */
#include "framework/utils/extensions/Rigidbody2DExtension.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace Classes::Core::Extensions {
namespace {

void PushAway(engine::Rigidbody2D* body, float force, engine::Vector3 offset, float radius) {
    // With radius 10 and the body 4 away k is 0.6, so a force of 50 is scaled to 30; at 12 away k
    // is -0.2, which would pull without the test below.
    float k = 1 - offset.magnitude() / radius;
    engine::Vector3 direction = offset.normalized();
    body->AddForce(k > 0 ? engine::Vector2(direction.x, direction.y) * force * k : engine::Vector2::zero());
}

}  // namespace

void AddExplosionForce(engine::Rigidbody2D* body, float force, engine::Vector3 position, float radius) {
    if (!body || !(radius > 0)) return;  // no reach: nothing is pushed
    engine::Vector3 p = body->transform()->position();
    PushAway(body, force, p - engine::Vector3(position.x, position.y, p.z), radius);
}

void AddExplosionForce(engine::Rigidbody2D* body, float force, engine::Vector3 position, float radius,
                       float upliftModifier) {
    if (!body || !(radius > 0)) return;
    PushAway(body, force, body->transform()->position() - position, radius);
    body->AddForce(engine::Vector2(0, 1) * force * (1 - upliftModifier / radius));
}

}  // namespace Classes::Core::Extensions
