/*
 * Clears the object's parent in Awake, with the flag that keeps its world placement.
 */
#include "game/fade/Unparent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace Classes::Impl::Fade {

void Unparent::Awake() {
    transform()->SetParent(nullptr, true);
}

}  // namespace Classes::Impl::Fade

TIPSY_COMPONENT(Classes::Impl::Fade::Unparent, {.ExecutionOrder = -100});
