// Gives each direct child its own random opaque colour before the first frame, so a row of identical props
// (crates, houses) reads as varied.
#pragma once

#include "engine/core/Behaviour.h"

namespace Classes::Core::Utils {

class RandomColor : public engine::Behaviour {
public:
    // The colour goes to every material of the child's mesh renderer as "_MainColor" and "_AmbinetColor"
    // (the names the props' shaders use). The renderer gets its own copies of its materials first, so the
    // materials it shared with other objects keep their colours.
    void Start() override;
};

}  // namespace Classes::Core::Utils
