// The game's own content for tests and benchmarks that load shipped scenes and templates: the content folder
// of the source tree and its physics settings (layer names come first, since templates name layers).
#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/physics/Physics.h"

namespace tipsy::test {

inline bool UseGameContent() {
    engine::AssetDatabase::SetContentRoot(std::string(TIPSY_SOURCE_DIR) + "/content");
    return engine::Physics::LoadSettings(std::string(TIPSY_SOURCE_DIR) + "/content/physics.json");
}

}  // namespace tipsy::test
