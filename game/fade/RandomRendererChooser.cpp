/*
 * Draws one renderer at random from those found under the object, deactivates the game objects of
 * the rest and activates the chosen one. It runs from Awake when ChooseOnAwake is set, or through
 * the registered action, and each run draws again.
 */
#include "game/fade/RandomRendererChooser.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace Classes::Impl::Fade {

void RandomRendererChooser::Describe(engine::FieldTable<RandomRendererChooser>& t) {
    t.Field("ChooseOnAwake", &RandomRendererChooser::ChooseOnAwake);
    t.Action("ChooseRandomRenderer", &RandomRendererChooser::ChooseRandomRenderer);
}

void RandomRendererChooser::ChooseRandomRenderer() {
    std::vector<engine::Renderer*> renderers = gameObject()->GetComponentsInChildren<engine::Renderer>(true);
    if (renderers.empty()) return;
    // The upper bound has to be exclusive, because the result is used directly as an index into
    // the list.
    const int chosen = engine::Random::Range(0, static_cast<int>(renderers.size()));
    for (int i = 0; i < static_cast<int>(renderers.size()); ++i)
        if (i != chosen) renderers[static_cast<size_t>(i)]->gameObject()->SetActive(false);
    // Last, so that a chosen renderer sharing an object with another one stays shown.
    renderers[static_cast<size_t>(chosen)]->gameObject()->SetActive(true);
}

void RandomRendererChooser::Awake() {
    if (ChooseOnAwake) ChooseRandomRenderer();
}

}  // namespace Classes::Impl::Fade

TIPSY_COMPONENT(Classes::Impl::Fade::RandomRendererChooser);
