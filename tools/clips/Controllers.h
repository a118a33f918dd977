// The animator controllers written next to the clips: the player's (idle, three drunk walks and a sober
// one, dance, stumble, fall) and the NPCs' (idle, dance, stumble). Clip paths are relative to content/.
#pragma once

#include "engine/core/Json.h"

namespace tipsy::clips {

engine::Json PlayerController();
engine::Json NpcController();

}  // namespace tipsy::clips
