/*
 * Switches the chosen behaviour off on Awake; an unset reference is ignored.
 */
#include "game/fade/DisableOnDevice.h"

#include "engine/core/ComponentRegistry.h"

namespace Classes::Impl::Fade {

void DisableOnDevice::Describe(engine::FieldTable<DisableOnDevice>& t) {
    t.Field("BehaviourToDisable", &DisableOnDevice::BehaviourToDisable);
}

void DisableOnDevice::Awake() {
    if (BehaviourToDisable) BehaviourToDisable->setEnabled(false);
}

}  // namespace Classes::Impl::Fade

// The low order is there to run this Awake ahead of behaviours with higher orders.
TIPSY_COMPONENT(Classes::Impl::Fade::DisableOnDevice, {.ExecutionOrder = -999});
