// The animator controllers written next to the clips: the player's (idle, three drunk walks that hand over
// to each other and a sober one, two dances, stumble, fall) and the NPCs' (three idles, a wave and a turn
// to greet the player, dance, stumble). Clip paths are relative to content/.
#pragma once

#include "engine/core/Json.h"

namespace tipsy::clips {

engine::Json PlayerController();
engine::Json NpcController();

}  // namespace tipsy::clips
