// Placeholder component that content may carry; it does nothing in the running game.
#pragma once

#include "engine/core/Behaviour.h"

namespace Classes::Core::Utils {

class MeshSerializer : public engine::Behaviour {};

}  // namespace Classes::Core::Utils
