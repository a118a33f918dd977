// Groups alternative connections of a chunk and, when created (before the chunk collects its connections),
// keeps one of them at random and deactivates the others.
#pragma once

#include "engine/core/Behaviour.h"

namespace Classes::Impl::Levels {

class ChunkConnectionVariants : public engine::Behaviour {
public:
    void Awake() override;
};

}  // namespace Classes::Impl::Levels
