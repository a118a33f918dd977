/*
 * Walks the direct children of the object once at start, draws one colour for each that has a mesh
 * renderer and writes it to that child's materials. Deeper descendants are not visited. A child
 * without a renderer is reported and passed over.
 */
#include "framework/utils/RandomColor.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace Classes::Core::Utils {

void RandomColor::Start() {
    for (engine::Transform* child : transform()->Children()) {
        auto* renderer = child->gameObject()->GetComponent<engine::MeshRenderer>();
        if (!renderer) {
            engine::Log::Error("RandomColor on \"" + gameObject()->name() + "\": child \"" +
                               child->gameObject()->name() + "\" has no MeshRenderer");
            // Leaving before the draws means this child uses up no random numbers, so the children
            // after it get the same colours as if it were absent.
            continue;
        }
        // Channels drawn in red, green, blue order from the shared sequence, so a seeded run repeats.
        const float r = engine::Random::value();
        const float g = engine::Random::value();
        const float b = engine::Random::value();
        const engine::Color colour(r, g, b, 1);
        for (engine::Material* material : renderer->materials()) {
            if (!material) continue;
            material->SetColor("_MainColor", colour);
            material->SetColor("_AmbinetColor", colour);
        }
    }
}

}  // namespace Classes::Core::Utils

TIPSY_COMPONENT(Classes::Core::Utils::RandomColor);
