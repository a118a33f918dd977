// Asks for 60 frames per second before its first frame.
#pragma once

#include "engine/core/Behaviour.h"

namespace Classes::Core::Utils {

class FrameRate : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace Classes::Core::Utils
