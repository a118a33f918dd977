// The JSON the tool writes besides the meshes: the two body templates (skeleton, ragdoll, sensors, part
// renderers and clothes anchors), the catalogue of heads and presets, and the scene that shows them.
#pragma once

#include <map>
#include <optional>

#include "tools/characters/Clothes.h"

namespace tipsy::characters {

// Where the tool put one body's meshes, by the content paths the templates and the catalogue name.
struct BodyFiles {
    std::string Gender;  // "Male" or "Female"
    BodyShape Shape;
    std::vector<std::pair<std::string, std::string>> Parts;  // part name → mesh path, Head first
    std::vector<std::pair<std::string, std::string>> Heads;  // head name → mesh path
    std::vector<std::pair<Garment*, std::string>> Presets;   // garment → mesh path, in wardrobe order
    std::vector<std::pair<std::string, std::string>> PasserByHeads;
    std::vector<std::pair<Garment*, std::string>> PasserByClothes;
};

// One character as a scene shows it: a head and a garment per type (or none), on a skin.
struct Dressing {
    std::string Name;
    std::string Head;  // mesh path
    std::map<ClothesPart, const Garment*> Clothes;
    std::map<ClothesPart, std::string> ClothesMeshes;
    bool Dark = false;
};

constexpr const char* LightSkin = "characters/materials/skin-light.json";
constexpr const char* DarkSkin = "characters/materials/skin-dark.json";
constexpr const char* Paint = "characters/materials/paint.json";

// References in a scene start at a root object, those in a template at the template's root: this puts the
// path of the tree's place in front of every reference in it.
void PrefixRefs(engine::Json& j, const std::string& prefix);
// A body tree: the bare body of the given files wearing `dressing` (no clothes and the first head when
// none is given).
engine::Json BodyTemplate(const Joints& j, const BodyFiles& body, const std::optional<Dressing>& dressing);
engine::Json Catalogue(const std::vector<const BodyFiles*>& bodies, const std::vector<Dressing>& passersBy,
                       const std::vector<std::string>& passerByGenders);
engine::Json ShowcaseScene(const Joints& j, const std::vector<std::pair<const BodyFiles*, Dressing>>& cast);

}  // namespace tipsy::characters
