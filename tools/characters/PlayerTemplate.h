// The player's template, written from the two bodies and the catalogue: one skeleton with both models on it.
#pragma once

#include "engine/core/Json.h"

namespace tipsy::characters {

// The man's body template nested as "Body", with the player's components on his objects, and the woman's
// model ("FemaleModel") skinned to the same skeleton beside the man's "Model": a change of look swaps
// renderers only, while the feet, the sensors and the ragdoll stay. `catalogue` gives each model's parts
// and presets; `femaleBody` is the woman's body template.
engine::Json PlayerTemplate(const engine::Json& catalogue, const engine::Json& femaleBody);

}  // namespace tipsy::characters
