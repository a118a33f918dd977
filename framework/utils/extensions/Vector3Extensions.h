// Vector helpers of the core library: a copy of a vector with one component replaced, and the 2D/3D
// conversions that go with them.
#pragma once

#include "engine/core/Vector.h"

namespace Classes::Core::Extensions {

constexpr engine::Vector3 WithX(engine::Vector3 v, float x) {
    return {x, v.y, v.z};
}
constexpr engine::Vector3 WithY(engine::Vector3 v, float y) {
    return {v.x, y, v.z};
}
constexpr engine::Vector3 WithZ(engine::Vector3 v, float z) {
    return {v.x, v.y, z};
}

constexpr engine::Vector2 WithX(engine::Vector2 v, float x) {
    return {x, v.y};
}
constexpr engine::Vector2 WithY(engine::Vector2 v, float y) {
    return {v.x, y};
}
// A 2D vector gains the third component.
constexpr engine::Vector3 WithZ(engine::Vector2 v, float z) {
    return {v.x, v.y, z};
}

constexpr engine::Vector2 ToVector2(engine::Vector3 v) {
    return {v.x, v.y};
}

}  // namespace Classes::Core::Extensions
