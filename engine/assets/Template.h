// A template: a tree of objects with components and field values, read from JSON (see content/README.md).
// The loaded tree lives in a private prototype store and is copied into a scene by Instantiate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Json.h"
#include "engine/core/Scene.h"

namespace engine {

class Template : public Asset {
public:
    Template();
    ~Template() override;

    // A template from the content folder, cached; null (with every error logged) when it is broken.
    static std::shared_ptr<Template> Load(const std::string& path);
    // Builds a template from JSON text; `file` names it in error lines. Null when any error was found.
    static std::shared_ptr<Template> FromJson(const Json& json, const std::string& file,
                                              std::vector<std::string>& errors);

    // The prototype; never ticks. Copy it with Instantiate.
    const GameObject* Root() const { return root; }
    GameObject* Instantiate(Scene& scene, Transform* parent = nullptr) const;
    GameObject* Instantiate(Transform* parent = nullptr) const;

private:
    std::unique_ptr<Scene> store;
    GameObject* root = nullptr;
};

// Reads and parses a content JSON file; errors name the file.
bool ReadJsonFile(const std::filesystem::path& file, const std::string& label, Json& out,
                  std::vector<std::string>& errors);

// The JSON form of a tree (the template format), with references as paths from `root`.
Json SaveTree(const GameObject* root);

}  // namespace engine
