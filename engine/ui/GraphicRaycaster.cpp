/*
 * Decides whether a canvas takes pointer hits.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/FieldCodecs.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool GraphicRaycaster::Takes(const Canvas& canvas) {
    // Only the nearest raycaster counts, so an enabled one overrides a disabled one further up.
    const auto* raycaster = canvas.GetComponentInParent<GraphicRaycaster>(true);
    return !raycaster || raycaster->enabled();
}

}  // namespace engine

TIPSY_COMPONENT(engine::GraphicRaycaster);
