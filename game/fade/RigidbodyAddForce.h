// Pushes its object's rigid body along the object's forward direction every frame (a steady wind or current).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/physics/Rigidbody.h"

namespace Classes::Impl::Fade {

class RigidbodyAddForce : public engine::Behaviour {
public:
    float Force = 0;  // in the units of ForceMode
    engine::ForceMode ForceMode = engine::ForceMode::Force;

    static void Describe(engine::FieldTable<RigidbodyAddForce>& t);
    void Update() override;
};

}  // namespace Classes::Impl::Fade
