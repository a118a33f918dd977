// Disables one behaviour when created: tools meant for the desktop editor that a device build must not run.
// The game as built always counts as running on a device.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"

namespace Classes::Impl::Fade {

class DisableOnDevice : public engine::Behaviour {
public:
    engine::Ref<engine::Behaviour> BehaviourToDisable;  // the first behaviour on the named object

    static void Describe(engine::FieldTable<DisableOnDevice>& t);
    void Awake() override;
};

}  // namespace Classes::Impl::Fade
