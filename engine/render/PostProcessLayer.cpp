/*
 * Registers both components and lets an effect draw unless a PostProcessLayer on the same object
 * is disabled.
 */
#include "engine/render/PostProcessLayer.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

TIPSY_COMPONENT(engine::PostProcessLayer);
TIPSY_COMPONENT(engine::PostProcessEffect);

bool PostProcessEffect::ShouldDraw() const {
    const PostProcessLayer* layer = gameObject()->GetComponent<PostProcessLayer>();
    return !layer || layer->enabled();
}

}  // namespace engine
