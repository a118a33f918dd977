/*
 * Adds speed times the frame time on each update, so the rate holds at any frame rate: 10 over
 * 0.02 s turns 0.2 degrees.
 */
#include "framework/utils/SimpleRotator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Classes::Core::Utils {

void SimpleRotator::Update() {
    transform()->Rotate(engine::Vector3(0, speed * engine::Time::deltaTime(), 0));
}

void SimpleRotator::Describe(engine::FieldTable<SimpleRotator>& t) {
    t.Field("speed", &SimpleRotator::speed);
}

}  // namespace Classes::Core::Utils

TIPSY_COMPONENT(Classes::Core::Utils::SimpleRotator);
