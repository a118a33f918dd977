// Stand-in for the non-player character until the characters' NPC lands: chunk objects recognise a character
// by a component registered as "NPC" on the object or an ancestor, and this is one.
#pragma once

#include "engine/core/Behaviour.h"

namespace tipsy::test {

class NPC : public engine::Behaviour {};

}  // namespace tipsy::test
