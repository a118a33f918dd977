/*
 * Walks template-format JSON and creates the matching objects, components and values as staged
 * objects. Build handles plain entries and passes those with a template key to BuildInstance,
 * which copies a loaded template and lays the entry's changes over it. Problems go to the shared
 * LoadContext and the walk goes on where it can, so a returned object does not mean the entry was
 * free of errors. Callers check the context, and resolve references once the whole tree is there.
 */
#include "engine/assets/TreeBuilder.h"

#include "engine/assets/Template.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/LayerMask.h"

namespace engine {
namespace {

constexpr const char* kObjectKeys[] = {"name",     "active", "layer",      "tag",      "position",
                                       "rotation", "scale",  "components", "children", "template"};

bool IsObjectKey(const std::string& key) {
    for (const char* k : kObjectKeys)
        if (key == k) return true;
    return false;
}

}  // namespace

// Creates the object, then its own keys, components and children, in that order. PathScope objects
// add the current key or index to the error path for as long as they live, which is why each sits
// in its own block.
GameObject* TreeBuilder::Build(const Json& entry, Transform* parent) {
    if (!entry.is_object()) {
        ctx.Expected("an object entry", entry);
        return nullptr;
    }
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (!IsObjectKey(it.key())) {
            PathScope p(ctx, it.key());
            ctx.Error(
                "unknown key of an object; expected one of name, active, layer, tag, position, rotation, "
                "scale, components, children, template");
        }
    }
    if (entry.contains("template")) return BuildInstance(entry, parent);

    std::string name = "GameObject";
    if (entry.contains("name")) {
        PathScope p(ctx, "name");
        // The default name stays if the value cannot be loaded, so the rest of the entry is still
        // checked.
        FieldCodec<std::string>::Load(name, entry["name"], ctx);
    }
    GameObject* go = scene.CreateStaged(name, parent);
    ApplyObjectKeys(go, entry);
    if (entry.contains("components")) {
        PathScope p(ctx, "components");
        BuildComponents(go, entry["components"]);
    }
    if (entry.contains("children")) {
        PathScope p(ctx, "children");
        BuildChildren(go, entry["children"]);
    }
    return go;
}

// The entry's name, object keys, components and children act as changes to the copy; whatever it
// leaves out keeps the prototype's value.
GameObject* TreeBuilder::BuildInstance(const Json& entry, Transform* parent) {
    GameObject* go = nullptr;
    {
        PathScope p(ctx, "template");
        const Json& ref = entry["template"];
        if (!ref.is_string()) {
            ctx.Expected("a content path", ref);
            return nullptr;
        }
        const std::string path = ref.get<std::string>();
        // The first failure was already reported, so later uses of the same path fail quietly.
        if (missing.count(path)) return nullptr;
        AssetDatabase::Errors errors;
        auto tpl = AssetDatabase::Load<Template>(path, &errors);
        // Errors from the inner template are repeated here with its path in front, so they can be
        // traced from the outer file.
        for (auto& e : errors) ctx.Error("in \"" + path + "\": " + e);
        if (!tpl) {
            if (errors.empty()) ctx.Error("cannot load \"" + path + "\"");
            // A non-empty set also makes HasMissingInstances true, and the loaders then skip
            // resolving references.
            missing.insert(path);
            return nullptr;
        }
        // The copy stays staged like the rest of the tree, so it can still be changed or thrown
        // away before anything is committed.
        go = scene.InstantiateStaged(tpl->Root(), parent);
    }
    if (entry.contains("name")) {
        PathScope p(ctx, "name");
        // Starting from the copy's own name keeps it when the new value does not load.
        std::string name = go->name();
        FieldCodec<std::string>::Load(name, entry["name"], ctx);
        go->setName(name);
    }
    ApplyObjectKeys(go, entry);
    ApplyOverrides(go, entry);
    return go;
}

// An instance's `components` change the fields of the copy's components of those types (or add the ones it
// lacks), and its `children` reach into the copy by name: an entry naming an existing child (and no
// template) changes that child the same way, any other entry adds a child.
void TreeBuilder::ApplyOverrides(GameObject* go, const Json& entry) {
    if (entry.contains("components")) {
        PathScope p(ctx, "components");
        const Json& list = entry["components"];
        if (!list.is_array()) {
            ctx.Expected("a list of components", list);
        } else {
            for (size_t i = 0; i < list.size(); ++i) {
                PathScope pi(ctx, i);
                BuildComponent(go, list[i], true);
            }
        }
    }
    if (!entry.contains("children")) return;
    PathScope p(ctx, "children");
    const Json& list = entry["children"];
    if (!list.is_array()) return ctx.Expected("a list of objects", list);
    for (size_t i = 0; i < list.size(); ++i) {
        PathScope pi(ctx, i);
        const Json& child = list[i];
        GameObject* existing = nullptr;
        // Only an entry with a string name and no template can match an existing child. With
        // several children of the same name, the first one is changed.
        if (child.is_object() && !child.contains("template") && child.contains("name") &&
            child["name"].is_string()) {
            for (Transform* t : go->transform()->Children())
                if (t->gameObject()->name() == child["name"].get<std::string>()) {
                    existing = t->gameObject();
                    break;
                }
        }
        if (!existing) {
            // Build also reports entries that are not objects, so they need no check here.
            Build(child, go->transform());
            continue;
        }
        // Changing an existing child bypasses Build, so its unknown keys have to be caught here.
        for (auto it = child.begin(); it != child.end(); ++it) {
            if (!IsObjectKey(it.key())) {
                PathScope pk(ctx, it.key());
                ctx.Error("unknown key of an object");
            }
        }
        ApplyObjectKeys(existing, child);
        // Recursion lets nested entries reach any depth: a child "Arm" holding a child "Hand"
        // changes the Hand under that Arm.
        ApplyOverrides(existing, child);
    }
}

// Shared by new objects and by changes to copied ones, so only keys present in the entry are
// touched.
void TreeBuilder::ApplyObjectKeys(GameObject* go, const Json& entry) {
    if (entry.contains("active")) {
        PathScope p(ctx, "active");
        bool active = true;
        FieldCodec<bool>::Load(active, entry["active"], ctx);
        go->SetActive(active);
    }
    if (entry.contains("layer")) {
        PathScope p(ctx, "layer");
        const Json& v = entry["layer"];
        // -1 marks a layer as unusable, so wrong types, unknown names and out-of-range numbers all
        // end in the same error.
        int layer = -1;
        if (v.is_string())
            layer = LayerMask::NameToLayer(v.get<std::string>());
        else if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() < Layers::Count)
            layer = v.get<int>();
        if (layer < 0 || layer >= Layers::Count)
            ctx.Expected("a layer name or index", v);
        else
            go->setLayer(layer);
    }
    if (entry.contains("tag")) {
        PathScope p(ctx, "tag");
        std::string tag;
        FieldCodec<std::string>::Load(tag, entry["tag"], ctx);
        go->setTag(tag);
    }
    Transform* t = go->transform();
    if (entry.contains("position")) {
        PathScope p(ctx, "position");
        // Loading starts from the current value, so a copied object keeps its position if the new
        // one cannot be read.
        Vector3 v = t->localPosition();
        FieldCodec<Vector3>::Load(v, entry["position"], ctx);
        t->setLocalPosition(v);
    }
    if (entry.contains("rotation")) {
        PathScope p(ctx, "rotation");
        Quaternion q = t->localRotation();
        FieldCodec<Quaternion>::Load(q, entry["rotation"], ctx);
        t->setLocalRotation(q);
    }
    if (entry.contains("scale")) {
        PathScope p(ctx, "scale");
        Vector3 v = t->localScale();
        FieldCodec<Vector3>::Load(v, entry["scale"], ctx);
        t->setLocalScale(v);
    }
}

void TreeBuilder::BuildComponents(GameObject* go, const Json& list) {
    if (!list.is_array()) return ctx.Expected("a list of components", list);
    for (size_t i = 0; i < list.size(); ++i) {
        PathScope p(ctx, i);
        BuildComponent(go, list[i], false);
    }
}

// Finds or creates one component and loads its fields. Each early return reports an error first,
// except when AddComponent itself yields null.
void TreeBuilder::BuildComponent(GameObject* go, const Json& c, bool reuseExisting) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        ctx.Expected("a component {\"type\": name, fields...}", c);
        return;
    }
    std::string typeName = c["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Find(typeName);
    // Every object already has its transform, which is set through the object keys, so naming one
    // here counts as unknown.
    if (!type || type->IsTransform) {
        PathScope pt(ctx, "type");
        ctx.Error("unknown component \"" + typeName + "\"");
        return;
    }
    Component* comp = nullptr;
    if (reuseExisting) {
        // The type must match exactly; a component of a derived type is not reused. A second entry
        // of the same type changes the same first component again.
        for (auto& existing : go->Components())
            if (&existing->type() == type) {
                comp = existing.get();
                break;
            }
    }
    // Tested only when nothing was reused, because an existing component needs no Create.
    if (!comp && !type->Create) {
        PathScope pt(ctx, "type");
        ctx.Error("component \"" + typeName + "\" is abstract and cannot be created");
        return;
    }
    if (!comp) comp = go->AddComponent(*type);
    if (!comp) return;
    if (c.contains("enabled")) {
        PathScope pe(ctx, "enabled");
        bool enabled = true;
        FieldCodec<bool>::Load(enabled, c["enabled"], ctx);
        if (comp->IsBehaviour())
            static_cast<Behaviour*>(comp)->setEnabled(enabled);
        else
            ctx.Error(typeName + " has no enabled flag");
    }
    // type and enabled were read above and are not fields, so they are named to LoadFields
    // separately.
    LoadFields(*type->Fields, comp, c, ctx, typeName.c_str(), {"type", "enabled"});
}

void TreeBuilder::BuildChildren(GameObject* go, const Json& list) {
    if (!list.is_array()) return ctx.Expected("a list of objects", list);
    for (size_t i = 0; i < list.size(); ++i) {
        PathScope p(ctx, i);
        Build(list[i], go->transform());
    }
}

}  // namespace engine
