/*
 * Being attached is enough: there are no settings, and Awake switches off the whole object, not
 * just this component.
 */
#include "framework/utils/DisableOnPlay.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace Classes::Core::Utils {

void DisableOnPlay::Awake() {
    gameObject()->SetActive(false);
}

}  // namespace Classes::Core::Utils

TIPSY_COMPONENT(Classes::Core::Utils::DisableOnPlay);
