// Builds object trees from the template format into a scene as staged objects, and resolves the
// references between them once the whole tree exists. Shared by templates and scene files.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/FieldContext.h"
#include "engine/core/Json.h"
#include "engine/core/Scene.h"

namespace engine {

class TreeBuilder {
public:
    TreeBuilder(Scene& scene, LoadContext& ctx) : scene(scene), ctx(ctx) {}
    // One object entry and everything under it; null when the entry is not an object at all.
    GameObject* Build(const Json& entry, Transform* parent);
    // Whether an instance of another template was left out because that template did not load. References
    // into such a tree are not worth resolving: they would only report the hole again.
    bool HasMissingInstances() const { return !missing.empty(); }

private:
    GameObject* BuildInstance(const Json& entry, Transform* parent);
    void ApplyObjectKeys(GameObject* go, const Json& entry);
    void ApplyOverrides(GameObject* go, const Json& entry);
    void BuildComponents(GameObject* go, const Json& list);
    // With reuseExisting, the object's first component of that type takes the fields if it has one.
    void BuildComponent(GameObject* go, const Json& entry, bool reuseExisting);
    void BuildChildren(GameObject* go, const Json& list);

    Scene& scene;
    LoadContext& ctx;
    std::set<std::string> missing;  // templates of this tree that did not load, each reported once
};

}  // namespace engine
