/*
 * Looks up the rigid body on each Update and pushes it along the object's current forward axis,
 * scaled by Force; without a body the call does nothing.
 */
#include "game/fade/RigidbodyAddForce.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace Classes::Impl::Fade {

void RigidbodyAddForce::Describe(engine::FieldTable<RigidbodyAddForce>& t) {
    t.Field("Force", &RigidbodyAddForce::Force);
    t.Field("ForceMode", &RigidbodyAddForce::ForceMode);
}

void RigidbodyAddForce::Update() {
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->AddForce(transform()->forward() * Force, ForceMode);
}

}  // namespace Classes::Impl::Fade

TIPSY_COMPONENT(Classes::Impl::Fade::RigidbodyAddForce);
