// Spins its object about its own Y axis at a steady rate.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"

namespace Classes::Core::Utils {

class SimpleRotator : public engine::Behaviour {
public:
    float speed = 10;  // degrees per second of game time

    void Update() override;

    static void Describe(engine::FieldTable<SimpleRotator>& t);
};

}  // namespace Classes::Core::Utils
