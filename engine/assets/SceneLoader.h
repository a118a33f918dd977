// Scene files: {"name": "Sandbox", "objects": [object entries...]} in the template format, where references
// start with the name of a root object. The whole scene is built before any of it wakes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

// Loads the content path into the scene. On any error nothing is added, every error is logged, and false
// is returned.
bool LoadScene(const std::string& path, Scene& scene);
bool LoadSceneJson(const Json& json, const std::string& file, Scene& scene, std::vector<std::string>& errors);

}  // namespace engine
