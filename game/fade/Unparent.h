// Detaches its object from its parent when created, keeping its world placement (objects authored inside a
// template that must move on their own).
#pragma once

#include "engine/core/Behaviour.h"

namespace Classes::Impl::Fade {

class Unparent : public engine::Behaviour {
public:
    void Awake() override;
};

}  // namespace Classes::Impl::Fade
