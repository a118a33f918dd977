// Layer-mask test of the core library, used by contact filters that take a designer-set mask.
#pragma once

#include "engine/core/LayerMask.h"

namespace Classes::Core::Extensions {

// Layers wrap round the 32 bits of the mask, so layer 33 tests the same bit as layer 1 (and a negative layer
// tests the bit it names modulo 32).
constexpr bool IsInLayerMask(engine::LayerMask mask, int layer) {
    const unsigned bit = static_cast<unsigned>(layer) & 31u;
    return ((static_cast<unsigned>(mask.value) >> bit) & 1u) != 0;
}

}  // namespace Classes::Core::Extensions
