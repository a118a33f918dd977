/*
 * Rescales a transform by the ratio of wanted to drawn size, separately on each chosen axis; the
 * other axes keep their scale.
 */
#include "framework/utils/GameObjectResizer.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace Classes::Core::Utils {

void GameObjectResizer::SetObjectSize(engine::Transform* target, const engine::Renderer* renderer,
                                      engine::Vector3 newSize, bool xAxis, bool yAxis, bool zAxis) {
    if (!target || !renderer) {
        engine::Log::Error(target ? "GameObjectResizer.SetObjectSize: the renderer is null"
                                  : "GameObjectResizer.SetObjectSize: the target is null");
        return;
    }
    // All axes read the bounds from before any of them changes.
    const engine::Vector3 drawn = renderer->bounds().size();
    engine::Vector3 scale = target->localScale();
    const bool chosen[3] = {xAxis, yAxis, zAxis};
    for (int axis = 0; axis < 3; ++axis) {
        if (!chosen[axis]) continue;
        // The absolute value is used only for the test, and the substitute 0.1 also keeps the
        // division below away from zero.
        const float size = std::fabs(drawn[axis]) < 0.001f ? 0.1f : drawn[axis];
        // Drawn 2 wide at scale 1.5, with 4 wanted, gives 4 * 1.5 / 2 = 3.
        scale[axis] = newSize[axis] * scale[axis] / size;
    }
    target->setLocalScale(scale);
}

}  // namespace Classes::Core::Utils

TIPSY_COMPONENT(Classes::Core::Utils::GameObjectResizer);
