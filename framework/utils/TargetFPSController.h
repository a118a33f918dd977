// Asks for 60 frames per second as soon as its object is created.
#pragma once

#include "engine/core/Behaviour.h"

namespace Classes::Core::Utils {

class TargetFPSController : public engine::Behaviour {
public:
    void Awake() override;
};

}  // namespace Classes::Core::Utils
