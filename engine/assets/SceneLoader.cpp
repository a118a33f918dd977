/*
 * Turns a scene's JSON into live objects, all or nothing. LoadScene reads the file and logs what
 * went wrong, while LoadSceneJson stages every root through one TreeBuilder, resolves references,
 * and then either commits all roots or destroys them. Errors gather in the LoadContext along the
 * way, so one load can report many problems.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/Template.h"
#include "engine/assets/TreeBuilder.h"
#include "engine/core/Log.h"

namespace engine {

bool LoadSceneJson(const Json& json, const std::string& file, Scene& scene, std::vector<std::string>& errors) {
    LoadContext ctx(file);
    if (!json.is_object()) {
        ctx.Expected("a scene {\"name\": ..., \"objects\": [...]}", json);
        errors = ctx.Errors();
        return false;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() == "name" || it.key() == "objects") continue;
        PathScope p(ctx, it.key());
        ctx.Error("unknown key of a scene; expected name or objects");
    }
    std::vector<GameObject*> roots;
    TreeBuilder builder(scene, ctx);
    if (!json.contains("objects") || !json["objects"].is_array()) {
        PathScope p(ctx, "objects");
        ctx.Expected("a list of objects", json.contains("objects") ? json["objects"] : Json());
    } else {
        PathScope p(ctx, "objects");
        const Json& objects = json["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
            PathScope pi(ctx, i);
            if (GameObject* go = builder.Build(objects[i], nullptr)) roots.push_back(go);
        }
    }
    ctx.Roots = roots;
    // References may point at any root, so they are resolved only after the last one is built.
    if (!builder.HasMissingInstances()) ctx.ResolveAll();
    if (ctx.HasErrors()) {
        // Staged roots are already in the scene, so a failed load has to remove them itself.
        for (GameObject* r : roots) scene.DestroyImmediate(r);
        errors.insert(errors.end(), ctx.Errors().begin(), ctx.Errors().end());
        return false;
    }
    for (GameObject* r : roots) scene.Commit(r);
    return true;
}

bool LoadScene(const std::string& path, Scene& scene) {
    std::vector<std::string> errors;
    Json json;
    // The && skips building when reading failed, and the errors of either step end up in the same
    // list.
    bool ok = ReadJsonFile(AssetDatabase::Resolve(path), path, json, errors) &&
              LoadSceneJson(json, path, scene, errors);
    for (auto& e : errors) Log::Error(e);
    return ok;
}

}  // namespace engine
