/*
 * Combines the canvas groups on an object and its ancestors by walking up the hierarchy on each
 * call, with nothing cached.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/FieldCodecs.h"

namespace engine {

void CanvasGroup::Describe(FieldTable<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::Effective CanvasGroup::For(const GameObject* go) {
    Effective e;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        auto* g = t->gameObject()->GetComponent<CanvasGroup>();
        // A disabled group is skipped entirely, its ignoreParentGroups included.
        if (!g || !g->enabled()) continue;
        // Nested groups multiply: 0.5 inside 0.5 leaves 0.25.
        e.Alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        e.Interactable = e.Interactable && g->interactable;
        e.BlocksRaycasts = e.BlocksRaycasts && g->blocksRaycasts;
        // Checked last, so the group that cuts off its parents still counts itself.
        if (g->ignoreParentGroups) break;
    }
    return e;
}

}  // namespace engine

TIPSY_COMPONENT(engine::CanvasGroup);
