/*
 * Loads templates from JSON into a private scene, copies them into other scenes, and writes object
 * trees back to the same format. FromJson builds the prototype through TreeBuilder and resolves
 * its references before handing it out, and Instantiate copies that prototype. SaveTree goes the
 * other way, recursing through the children and leaving out values that equal the defaults.
 */
#include "engine/assets/Template.h"

#include <fstream>
#include <sstream>

#include "engine/assets/TreeBuilder.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Initialising this constant registers the loader that AssetDatabase::Load uses for templates, so
// it needs no explicit setup call.
const bool registered = [] {
    AssetDatabase::RegisterLoader<Template>([](const std::string& path, AssetDatabase::Errors& errors) {
        Json json;
        if (!ReadJsonFile(AssetDatabase::Resolve(path), path, json, errors)) return std::shared_ptr<Template>();
        return Template::FromJson(json, path, errors);
    });
    return true;
}();

// Writes one object and, by recursion, its children. The same ctx goes down the whole tree, so
// component references at every depth are saved relative to one root.
Json SaveObject(const GameObject* go, const SaveContext& ctx) {
    Json out = Json::object();
    out["name"] = go->name();
    if (!go->activeSelf()) out["active"] = false;
    if (go->layer() != 0) {
        std::string layer = LayerMask::LayerToName(go->layer());
        // A layer without a name is saved as its index; TreeBuilder accepts either form.
        out["layer"] = layer.empty() ? Json(go->layer()) : Json(layer);
    }
    if (go->tag() != "Untagged") out["tag"] = go->tag();
    const Transform* t = go->transform();
    // Positions, rotations and scales hold no references, so an empty context is enough for them.
    SaveContext none;
    if (!(t->localPosition() == Vector3::zero())) out["position"] = FieldCodec<Vector3>::Save(t->localPosition(), none);
    if (!(t->localRotation() == Quaternion::identity()))
        out["rotation"] = FieldCodec<Quaternion>::Save(t->localRotation(), none);
    if (!(t->localScale() == Vector3::one())) out["scale"] = FieldCodec<Vector3>::Save(t->localScale(), none);
    Json components = Json::array();
    for (auto& c : go->Components()) {
        // The transform is already covered by the position, rotation and scale keys, and
        // TreeBuilder rejects it as a component entry.
        if (c->type().IsTransform || c.get() == t) continue;
        Json entry = Json::object();
        entry["type"] = c->type().Name;
        if (c->IsBehaviour() && !static_cast<const Behaviour*>(c.get())->enabled()) entry["enabled"] = false;
        Json fields = SaveFields(*c->type().Fields, c.get(), ctx);
        // Fields sit beside type and enabled in the same JSON object, so a field with either of
        // those names would overwrite it.
        for (auto& [k, v] : fields.items()) entry[k] = v;
        components.push_back(entry);
    }
    if (!components.empty()) out["components"] = components;
    Json children = Json::array();
    for (const Transform* child : t->Children()) children.push_back(SaveObject(child->gameObject(), ctx));
    if (!children.empty()) out["children"] = children;
    return out;
}

}  // namespace

Template::Template() : store(std::make_unique<Scene>(Scene::Kind::PrototypeStore)) {}
Template::~Template() = default;

std::shared_ptr<Template> Template::Load(const std::string& path) {
    (void)registered;
    return AssetDatabase::Load<Template>(path);
}

std::shared_ptr<Template> Template::FromJson(const Json& json, const std::string& file,
                                             std::vector<std::string>& errors) {
    auto tpl = std::make_shared<Template>();
    LoadContext ctx(file);
    TreeBuilder builder(*tpl->store, ctx);
    tpl->root = builder.Build(json, nullptr);
    // References are looked up from this root, so it must be set before ResolveAll.
    ctx.Root = tpl->root;
    if (!builder.HasMissingInstances()) ctx.ResolveAll();
    // A tree can be built and still have errors. Returning null drops tpl, and the store with the
    // partial tree goes with it.
    if (ctx.HasErrors() || !tpl->root) {
        errors.insert(errors.end(), ctx.Errors().begin(), ctx.Errors().end());
        return nullptr;
    }
    return tpl;
}

GameObject* Template::Instantiate(Scene& scene, Transform* parent) const {
    GameObject* go = scene.Instantiate(root, parent, true);
    return go;
}

GameObject* Template::Instantiate(Transform* parent) const {
    // A parent decides the scene, so the copy lands where its parent lives; the active scene is
    // used only without one.
    Scene* scene = parent ? parent->gameObject()->scene() : Scene::Active();
    if (!scene) {
        Log::Error("Template.Instantiate: no active scene for " + Path);
        return nullptr;
    }
    return Instantiate(*scene, parent);
}

bool ReadJsonFile(const std::filesystem::path& file, const std::string& label, Json& out,
                  std::vector<std::string>& errors) {
    std::ifstream in(file);
    if (!in) {
        errors.push_back(label + ": cannot open " + file.string());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    JsonError error;
    // A parse failure leaves its position and reason in error, which is reported under the label
    // and not the resolved path.
    if (ParseJson(text.str(), out, error)) return true;
    errors.push_back(label + ": " + error.Describe());
    return false;
}

Json SaveTree(const GameObject* root) {
    SaveContext ctx;
    ctx.Root = root;
    return SaveObject(root, ctx);
}

}  // namespace engine
