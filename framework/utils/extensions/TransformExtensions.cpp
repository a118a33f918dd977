/*
 * Reads the whole world vector, swaps one component through the vector helpers and writes the
 * whole vector back. The null check logs the name of the operation it was called for. Since the
 * pointer is returned on both paths, a chain begun on null runs to its end and logs at each link.
 */
#include "framework/utils/extensions/TransformExtensions.h"

#include <string>

#include "engine/core/Log.h"
#include "framework/utils/extensions/Vector3Extensions.h"

namespace Classes::Core::Extensions {
namespace {

bool Present(const engine::Transform* transform, const char* operation) {
    if (transform) return true;
    engine::Log::Error(std::string("TransformExtensions.") + operation + ": the transform is null");
    return false;
}

}  // namespace

engine::Transform* SetPositionX(engine::Transform* transform, float x) {
    if (Present(transform, "SetPositionX")) transform->setPosition(WithX(transform->position(), x));
    return transform;
}

engine::Transform* SetPositionY(engine::Transform* transform, float y) {
    if (Present(transform, "SetPositionY")) transform->setPosition(WithY(transform->position(), y));
    return transform;
}

engine::Transform* SetPositionZ(engine::Transform* transform, float z) {
    if (Present(transform, "SetPositionZ")) transform->setPosition(WithZ(transform->position(), z));
    return transform;
}

engine::Transform* SetRotationY(engine::Transform* transform, float y) {
    if (!Present(transform, "SetRotationY")) return transform;
    // The other two angles are read and written back with the new one: (10, 30, 0) with y 90
    // becomes (10, 90, 0).
    transform->setEulerAngles(WithY(transform->eulerAngles(), y));
    return transform;
}

}  // namespace Classes::Core::Extensions
