// Hides an object that is only there while editing (markers, helpers): its object deactivates itself as soon
// as it is created in the running game.
#pragma once

#include "engine/core/Behaviour.h"

namespace Classes::Core::Utils {

class DisableOnPlay : public engine::Behaviour {
public:
    void Awake() override;
};

}  // namespace Classes::Core::Utils
