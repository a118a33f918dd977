// Transform helpers of the core library: replace one component of the world position, or the yaw of the
// world rotation, keeping the rest. Each returns the transform so calls chain.
#pragma once

#include "engine/core/Transform.h"

namespace Classes::Core::Extensions {

// A null transform is logged and returned as it is.
engine::Transform* SetPositionX(engine::Transform* transform, float x);
engine::Transform* SetPositionY(engine::Transform* transform, float y);
engine::Transform* SetPositionZ(engine::Transform* transform, float z);
// The world rotation becomes Euler(current x, y, current z), in degrees.
engine::Transform* SetRotationY(engine::Transform* transform, float y);

}  // namespace Classes::Core::Extensions
