#include "game/levels/ChunkConnectionVariants.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/levels/ChunkConnection.h"

namespace Classes::Impl::Levels {

void ChunkConnectionVariants::Awake() {
    std::vector<ChunkConnection*> variants = gameObject()->GetComponentsInChildren<ChunkConnection>(true);
    if (variants.empty()) return;
    const int kept = engine::Random::Range(0, static_cast<int>(variants.size()));
    for (int i = 0; i < static_cast<int>(variants.size()); ++i)
        variants[i]->gameObject()->SetActive(i == kept);
}

}  // namespace Classes::Impl::Levels

// Before every other component wakes, so that the chunk collects only the connection that was kept.
TIPSY_COMPONENT(Classes::Impl::Levels::ChunkConnectionVariants, {.ExecutionOrder = -100});
