/*
 * Turns the catalogue's passers-by into lists of mesh paths, joins skinned meshes into one mesh
 * with two slots, and builds the JSON that makes a character body into a passer-by. ReadLooks
 * picks the meshes; main.cpp loads them, passes an accessory held by the head alone to InBoneSpace
 * and the rest to MergeSkinned, and writes out what PasserByBody returns. Objects in the JSON are
 * addressed by child names joined with slashes: CollectPaths produces such paths, FindEntry
 * follows them and Reach adds whatever is absent. No state is kept between calls.
 */
#include "tools/npcs/Looks.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

namespace tipsy::npcs {

using engine::Json;
using engine::MeshFileData;

namespace {

// The entry of the object at a path of child names below `root` ("" is the root), or null.
const Json* FindEntry(const Json& root, const std::string& path) {
    const Json* at = &root;
    size_t start = 0;
    // Takes one name per turn: for "Model/Body" start goes 0, 6, 11, and 11 is past the end, so
    // the walk stops. An empty path never enters the loop and gives the root.
    while (start < path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        const Json* next = nullptr;
        // The loop does not stop at a match, so among siblings of the same name the last one is
        // taken; Reach chooses the same way.
        if (at->contains("children"))
            for (const Json& child : (*at)["children"])
                if (child.value("name", "") == name) next = &child;
        if (!next) return nullptr;
        at = next;
        start = end + 1;
    }
    return at;
}

// Every object's path below `root` for which `keep` holds, in file order.
void CollectPaths(const Json& entry, const std::string& path, const std::function<bool(const Json&)>& keep,
                  std::vector<std::string>& out) {
    if (!entry.contains("children")) return;
    for (const Json& child : entry["children"]) {
        const std::string at = path.empty() ? child.value("name", "") : path + "/" + child.value("name", "");
        // A match is listed before its descendants, and the search goes on below it, so nested
        // matches are found too. The root itself is never tested.
        if (keep(child)) out.push_back(at);
        CollectPaths(child, at, keep, out);
    }
}

// Accepts null, so a FindEntry result can be passed straight in; a missing object and a missing
// component both come back as null.
const Json* FirstComponent(const Json* entry, const std::string& type) {
    if (!entry || !entry->contains("components")) return nullptr;
    for (const Json& c : (*entry)["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

}  // namespace

// Walks like FindEntry, but where a step has no match it appends an object holding just the name.
// The reference points into entry's own arrays, so write through it before another call adds a
// sibling, which may move the elements.
Json& Reach(Json& entry, const std::string& path) {
    Json* at = &entry;
    size_t start = 0;
    while (start < path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        Json& children = (*at)["children"];
        if (children.is_null()) children = Json::array();
        Json* next = nullptr;
        for (Json& child : children)
            if (child.value("name", "") == name) next = &child;
        if (!next) {
            children.push_back(Json{{"name", name}});
            next = &children.back();
        }
        at = next;
        start = end + 1;
    }
    return *at;
}

std::string Slug(const std::string& name) {
    std::string s;
    // "Old Man" becomes "old-man". Names that differ only in case give the same slug and so the
    // same file name. The cast to unsigned char is needed because tolower is undefined for
    // negative values.
    for (char ch : name)
        s += ch == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// Looks are appended one by one, so after a failure the vector still holds those read before it;
// go by the return value.
bool ReadLooks(const Json& catalogue, const Json& maleBody, const Json& femaleBody,
               std::vector<LookSource>& looks, std::string& error) {
    if (!catalogue.contains("passersBy") || !catalogue["passersBy"].is_array()) {
        error = "the catalogue has no passersBy list";
        return false;
    }
    for (const Json& p : catalogue["passersBy"]) {
        LookSource look;
        look.Name = p.value("name", "");
        look.Gender = p.value("gender", "");
        look.Dark = p.value("skinColor", "") == "Black";
        const Json* body = look.Gender == "Male" ? &maleBody : look.Gender == "Female" ? &femaleBody : nullptr;
        const Json& model = catalogue["models"][look.Gender];
        if (!body || !model.contains("characterParts")) {
            error = "passer-by \"" + look.Name + "\": no body \"" + look.Gender + "\"";
            return false;
        }
        std::vector<std::string> hidden = {"Head"};  // the look's own head replaces the body's
        std::vector<std::string> clothes;
        for (const auto& [part, garment] : p["clothes"].items()) {
            // A null garment is an empty slot: it adds no mesh and hides no part.
            if (garment.is_null()) continue;
            clothes.push_back(garment.value("mesh", ""));
            if (part == "Accessory") {
                // The same string ends up in Meshes, which is how main.cpp recognises the
                // accessory among the paths it loads.
                look.Accessory = clothes.back();
                look.AccessoryName = garment.value("name", "");
            }
            for (const Json& h : garment["hideParts"]) hidden.push_back(h.get<std::string>());
        }
        // Has to follow the clothes loop, because any garment may hide any part.
        for (const Json& part : model["characterParts"]) {
            const std::string name = part.value("name", "");
            if (std::find(hidden.begin(), hidden.end(), name) != hidden.end()) continue;
            for (const Json& ref : part["skinnedMesh"]) {
                // The catalogue gives only the renderer's path within the body; the mesh path
                // itself is read from the body template.
                const Json* renderer = FirstComponent(FindEntry(*body, ref.value("ref", "")), "SkinnedMeshRenderer");
                if (!renderer || !(*renderer)["Mesh"].is_string()) {
                    error = "body \"" + look.Gender + "\": no mesh for the part \"" + name + "\"";
                    return false;
                }
                look.Meshes.push_back((*renderer)["Mesh"].get<std::string>());
            }
        }
        // The order is body parts, head, clothes. MergeSkinned takes its bone list from the front
        // of this order and numbers the colours along it.
        look.Meshes.push_back(p.value("head", ""));
        look.Meshes.insert(look.Meshes.end(), clothes.begin(), clothes.end());
        looks.push_back(std::move(look));
    }
    return true;
}

bool BoundToBoneOnly(const MeshFileData& mesh, const std::string& bone) {
    const auto it = std::find(mesh.Bones.begin(), mesh.Bones.end(), bone);
    // Without the check for empty weights, all_of would call an unskinned mesh bound to the bone.
    if (it == mesh.Bones.end() || mesh.Weights.empty()) return false;
    const int index = static_cast<int>(it - mesh.Bones.begin());
    return std::all_of(mesh.Weights.begin(), mesh.Weights.end(), [index](const engine::BoneWeight& w) {
        // One bone may fill several of the four influences, so they are summed: 0.6 and 0.4 on the
        // same bone count as 1. The threshold below leaves room for rounding.
        float on = 0;
        for (int k = 0; k < 4; ++k)
            if (w.BoneIndex[k] == index) on += w.Weight[k];
        return on > 0.999f;
    });
}

MeshFileData InBoneSpace(const MeshFileData& mesh, const std::string& bone, const std::string& name) {
    MeshFileData out = mesh;
    out.Name = name;
    const auto it = std::find(mesh.Bones.begin(), mesh.Bones.end(), bone);
    const engine::Matrix4x4 toBone = it == mesh.Bones.end()
                                         ? engine::Matrix4x4::identity()
                                         : mesh.BindPoses[static_cast<size_t>(it - mesh.Bones.begin())];
    // The bind pose at the bone's index takes rest positions from mesh space into that bone's
    // space. For a bone the mesh lacks, the matrix is the identity and the vertices stay as they
    // are.
    for (auto& v : out.Vertices) v = toBone.MultiplyPoint3x4(v);
    out.Bones.clear();
    out.BindPoses.clear();
    out.Weights.clear();
    return out;
}

// On failure out holds the parts merged so far and must not be used. An empty list succeeds with
// an empty mesh, so main.cpp checks for that case first.
bool MergeSkinned(const std::vector<MeshFileData>& parts, const std::string& name, MeshFileData& out,
                  std::string& error) {
    out = {};
    out.Name = name;
    out.SubMeshes.resize(2);
    std::map<std::uint32_t, int> palette;  // packed colour → index in out.Palette
    for (const MeshFileData& part : parts) {
        if (out.Bones.empty()) {
            out.Bones = part.Bones;
            out.BindPoses = part.BindPoses;
        }
        // Weights name bones by index, so they can be copied unchanged only if every part lists
        // the same bones in the same order, with one weight per vertex.
        if (part.Bones != out.Bones || part.Weights.size() != part.Vertices.size()) {
            error = "\"" + part.Name + "\" is not skinned to the same bones";
            return false;
        }
        for (size_t b = 0; b < part.BindPoses.size(); ++b)
            for (int k = 0; k < 16; ++k)
                if (std::abs(part.BindPoses[b].m[k] - out.BindPoses[b].m[k]) > 1e-4f) {
                    error = "\"" + part.Name + "\" has another rest pose for bone " + part.Bones[b];
                    return false;
                }
        // Taken before the vertices are appended, as it shifts this part's indices: after 100
        // earlier vertices, index 5 becomes 105.
        const auto base = static_cast<std::uint32_t>(out.Vertices.size());
        out.Vertices.insert(out.Vertices.end(), part.Vertices.begin(), part.Vertices.end());
        out.Weights.insert(out.Weights.end(), part.Weights.begin(), part.Weights.end());
        std::vector<int> colourMap;
        for (const engine::Color32 c : part.Palette) {
            // Equal colours of different parts share one palette entry. Opaque red packs to
            // 0xFF0000FF; when that key is already known, emplace leaves the map alone and returns
            // the old index.
            const std::uint32_t key = (std::uint32_t{c.r} << 24) | (c.g << 16) | (c.b << 8) | c.a;
            auto [it, added] = palette.emplace(key, static_cast<int>(out.Palette.size()));
            if (added) out.Palette.push_back(c);
            colourMap.push_back(it->second);
        }
        for (size_t s = 0; s < part.SubMeshes.size(); ++s) {
            const MeshFileData::Part& from = part.SubMeshes[s];
            MeshFileData::Part& to = out.SubMeshes[part.SubMeshes.size() == 2 && s == 0 ? 0 : 1];
            for (std::uint32_t i : from.Triangles) to.Triangles.push_back(base + i);
            // Colours are held per triangle, so each triangle gets an entry to keep the two lists
            // in step. With a colourMap of 0, 3, 5 a part's colour 2 becomes 5; a missing or
            // out-of-range colour becomes -1.
            const size_t triangles = from.Triangles.size() / 3;
            for (size_t t = 0; t < triangles; ++t)
                to.Colors.push_back(t < from.Colors.size() && from.Colors[t] >= 0 &&
                                            static_cast<size_t>(from.Colors[t]) < colourMap.size()
                                        ? colourMap[static_cast<size_t>(from.Colors[t])]
                                        : -1);
        }
    }
    // A slot whose triangles have no colours of their own keeps none.
    for (auto& sub : out.SubMeshes)
        if (std::all_of(sub.Colors.begin(), sub.Colors.end(), [](int c) { return c < 0; })) sub.Colors.clear();
    if (out.Palette.empty())
        for (auto& sub : out.SubMeshes) sub.Colors.clear();
    return true;
}

std::string MaskPath(const Json& body) {
    std::vector<std::string> heads;
    CollectPaths(body, "", [](const Json& o) { return o.value("name", "") == "Head"; }, heads);
    // Only a head below the skeleton will do, since the mask has to follow the bone; another
    // object named "Head" is passed over. The mask object need not exist yet, as Reach adds it.
    for (const std::string& p : heads)
        if (p.rfind("Skeleton/", 0) == 0) return p + "/Mask";
    return "Skeleton/Mask";
}

// The result holds only overrides on top of the character template it names, not a copy of it. Any
// gender other than "Male" gets the female body.
Json PasserByBody(const std::string& gender, const Json& body) {
    const std::string source = gender == "Male" ? "characters/male.json" : "characters/female.json";
    Json entry{{"template", source}, {"name", "Passer-by"}, {"layer", "NPC"}};

    const std::string maskPath = MaskPath(body);

    entry["components"] = Json::array({
        Json{{"type", "Animator"}, {"Controller", "animations/npc.controller.json"}},
        Json{{"type", "NPC"},
             {"AnimationName", "Idle"},
             {"PlayerEnterAnimationTrigger", ""},
             {"CollisionWithPlayerImpulse", Json::array({3, 2.5})},
             {"FallOnCollisionWithPlayer", true}},
        Json{{"type", "NPCCustomization"},
             {"SetName", gender},
             {"NPCRenderer", Json{{"ref", "Model/Body"}}},
             {"MaskRenderer", Json{{"ref", maskPath}}}},
        // What the player bumps into while the passer-by stands; a fallen one lies in its ragdoll.
        Json{{"type", "CapsuleCollider"},
             {"center", Json::array({0, 0.9, 0})},
             {"radius", 0.3},
             {"height", 1.8}},
    });
    Reach(entry, "Skeleton")["components"] =
        Json::array({Json{{"type", "CharacterRagdoll"}, {"ImpulseTarget", Json{{"ref", "Skeleton/Hips"}}}}});

    // The player's sensors (trigger capsule and foot spheres) mean nothing on a passer-by.
    std::vector<std::string> sensors;
    CollectPaths(body, "", [](const Json& o) { return o.value("layer", "") == "Player"; }, sensors);
    for (const std::string& p : sensors) Reach(entry, p)["active"] = false;

    // One body renderer draws the whole look; the parts and clothes anchors stay off.
    std::vector<std::string> renderers;
    // Paths are gathered from the body but written to the entry, so each renderer is switched off
    // by an override and the body template stays untouched.
    CollectPaths(body, "", [](const Json& o) { return FirstComponent(&o, "SkinnedMeshRenderer") != nullptr; },
                 renderers);
    const Json* torso = nullptr;
    for (const std::string& p : renderers) {
        Reach(entry, p)["active"] = false;
        // The first renderer found lends its bones to the merged one; this works because
        // MergeSkinned accepts only parts with one common bone list.
        if (!torso) torso = FirstComponent(FindEntry(body, p), "SkinnedMeshRenderer");
    }
    // The two materials match MergeSkinned's slots, skin first and paint second. The mesh stays
    // null until a look's own template fills it in.
    Json renderer{{"type", "SkinnedMeshRenderer"},
                  {"Materials", Json::array({"characters/materials/skin-light.json",
                                             "characters/materials/paint.json"})},
                  {"Mesh", nullptr}};
    if (torso) {
        renderer["Bones"] = (*torso)["Bones"];
        renderer["RootBone"] = (*torso)["RootBone"];
    }
    Reach(entry, "Model/Body")["components"] = Json::array({renderer});

    Json& mask = Reach(entry, maskPath);
    // Off by default: main.cpp sets the mask's active state and mesh only for looks that have one.
    mask["active"] = false;
    mask["components"] = Json::array({Json{{"type", "MeshFilter"}, {"Mesh", nullptr}},
                                      Json{{"type", "MeshRenderer"},
                                           {"Materials", Json::array({"characters/materials/paint.json"})}}});
    return entry;
}

}  // namespace tipsy::npcs
