// The passers-by's looks as tipsy-npcs makes them: one skinned mesh per look, merged from the body parts,
// head and clothes the catalogue names, and the JSON of the passer-by templates that wear them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/render/MeshAsset.h"

namespace tipsy::npcs {

// One look of the catalogue's "passersBy".
struct LookSource {
    std::string Name;
    std::string Gender;  // "Male" or "Female"
    bool Dark = false;   // the dark skin
    std::vector<std::string> Meshes;  // the visible body parts, the head and the clothes, as content paths
    std::string Accessory;            // the accessory's mesh among them, if any
    std::string AccessoryName;
};

// The catalogue's looks with the body parts their clothes leave in view; false (with the reason in error)
// when the catalogue or a body template does not say what is needed.
bool ReadLooks(const engine::Json& catalogue, const engine::Json& maleBody, const engine::Json& femaleBody,
               std::vector<LookSource>& looks, std::string& error);

// Meshes skinned to the same bones in the same order become one: slot 0 takes the first sub-mesh of those
// with two (the skin), slot 1 everything else (paint). False when the bones or their rest poses differ.
bool MergeSkinned(const std::vector<engine::MeshFileData>& parts, const std::string& name,
                  engine::MeshFileData& out, std::string& error);

// Whether every corner of the mesh moves with the bone alone: an accessory worn on the head only (glasses,
// headphones) is a face mask rather than part of the body.
bool BoundToBoneOnly(const engine::MeshFileData& mesh, const std::string& bone);
// The mesh in that bone's space at rest, without bones: what a plain renderer under the bone draws.
engine::MeshFileData InBoneSpace(const engine::MeshFileData& mesh, const std::string& bone, const std::string& name);

std::string Slug(const std::string& name);

// The override entry for the object at a path of child names inside an instance entry, added on first use.
engine::Json& Reach(engine::Json& entry, const std::string& path);

// Where the face-mask renderer sits in a passer-by body: under the skeleton's head bone.
std::string MaskPath(const engine::Json& body);

// The passer-by template of one body: the body template with the passer-by's components, one body
// renderer in place of the parts and clothes, a face-mask renderer on the head, the player's sensors off.
engine::Json PasserByBody(const std::string& gender, const engine::Json& body);

}  // namespace tipsy::npcs
