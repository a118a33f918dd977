// Scales an object so that what a renderer draws reaches a wanted world size on the chosen axes, whatever
// size its mesh was modelled at.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/render/Renderer.h"

namespace Classes::Core::Utils {

class GameObjectResizer : public engine::Behaviour {
public:
    // For each chosen axis: target's local scale = newSize × current scale ÷ the renderer's world bounds size
    // on that axis. The renderer is usually on the target or below it, so its bounds follow the scale. A
    // bounds size under 0.001 (a flat plane on its thin axis, a renderer with no mesh) counts as 0.1 rather
    // than blowing the scale up. A null target or renderer is logged and nothing changes.
    static void SetObjectSize(engine::Transform* target, const engine::Renderer* renderer,
                              engine::Vector3 newSize, bool xAxis, bool yAxis, bool zAxis);
};

}  // namespace Classes::Core::Utils
