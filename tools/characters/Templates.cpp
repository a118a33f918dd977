/*
 * Builds the JSON that describes the characters: a bone tree with ragdoll physics, skinned
 * renderers for body parts and clothes, a catalogue of looks, and a scene with a posed cast.
 * BodyTemplate joins the bone tree from SkeletonTree, which gets its physics from Ragdoll and
 * RagdollComponents, to the renderers and a trigger capsule. Objects point at one another by path
 * strings, so the object names, BonePath and the paths in Catalogue have to agree. ShowcaseScene
 * builds each body with paths relative to itself, then moves them under the scene's root with
 * PrefixRefs.
 */
#include "tools/characters/Templates.h"

#include <cmath>

#include "engine/anim/HumanoidRig.h"

namespace tipsy::characters {

using engine::Json;

namespace {

// Rounds to four decimals in double, so 0.065f is written as 0.065 and not as 0.0649999976. Whole
// results become integers (180.0f gives 180), and the zero test also turns a negative zero, such
// as -0.00004 rounds to, into a plain 0.
Json Num(float v) {
    double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
    if (r == 0) return 0;
    if (r == std::floor(r)) return static_cast<long long>(r);
    return r;
}

Json Vec(Vector3 v) {
    return Json::array({Num(v.x), Num(v.y), Num(v.z)});
}

// PrefixRefs recognises a reference by exactly this shape, an object whose single key is "ref"; a
// second key here would hide it from that pass.
Json Ref(const std::string& path) {
    return {{"ref", path}};
}

// The bones hang under "Skeleton", which holds nothing else: a ragdoll there collects exactly their bodies.
std::string BonePath(const std::string& bone) {
    // Recurses up through the parents until a bone has none. A name the rig doesn't know also ends
    // here and yields "Skeleton/<name>" without an error, so a misspelt bone shows up only as a
    // path that leads nowhere.
    const auto* b = engine::HumanoidRig::Find(bone);
    return b && b->Parent ? BonePath(b->Parent) + "/" + bone : "Skeleton/" + bone;
}

// A bone of the ragdoll: its collider around the bone's stretch, its mass and the joint to its parent body.
struct RagdollBone {
    // Bone and Parent are indices into the skeleton's Names().
    int Bone;
    int Parent;  // -1: the central body, held by nothing
    float Mass;
    float Radius;
    Vector3 From, To;  // the collider's ends in the character's space (equal: a sphere)
    // Joint limits in degrees; RagdollComponents applies Twist both ways, so 15 means -15 to 15.
    float Swing1, Swing2, Twist;
};

// Lists eleven bodies: hips, chest, head and four for each side, with masses adding up to 15.2 (7
// for the trunk and head, 4.1 a side). Every Parent named here is itself in the list, which
// matters because a joint connects to the parent's Rigidbody. Rig bones between two bodies get
// none and simply follow.
std::vector<RagdollBone> Ragdoll(const Joints& j, const BodyShape& b) {
    const Skeleton& s = j.Rig;
    std::vector<RagdollBone> bones;
    const Vector3 hips = s.At(j.Hips);
    // From and To are the centres of the capsule's round ends, not its tips. These lie 0.04 apart
    // along X, which makes the hips a short capsule lying sideways.
    bones.push_back(
        {j.Hips, -1, 3, 0.1f, hips + Vector3(-0.02f, 0.02f, 0), hips + Vector3(0.02f, 0.02f, 0), 0, 0, 0});
    bones.push_back({j.Chest,
                     j.Hips,
                     3,
                     0.13f,
                     {0, s.At(j.Spine).y + 0.1f, 0},
                     {0, j.Shoulder[1].y - 0.06f, 0},
                     25,
                     20,
                     15});
    // Both ends are the same point, which is what makes RagdollComponents choose a sphere.
    const Vector3 head = j.HeadCentre(b);
    bones.push_back({j.Head, j.Chest, 1, 0.2f, head, head, 30, 30, 20});
    for (int i = 0; i < 2; ++i) {
        // The ends are pulled in from the joints, 0.04 below the shoulder and 0.03 above the
        // elbow; the round ends add the radius beyond them and fill the gap.
        bones.push_back({j.UpperArm[i], j.Chest, 0.8f, 0.06f, j.Shoulder[i] + Vector3(0, -0.04f, 0),
                         j.Elbow[i] + Vector3(0, 0.03f, 0), 70, 70, 30});
        // The lower end goes 0.07 past the wrist, so the forearm's collider also covers part of
        // the hand, which has no body of its own.
        bones.push_back({j.LowerArm[i], j.UpperArm[i], 0.6f, 0.055f, j.Elbow[i] + Vector3(0, -0.03f, 0),
                         j.Wrist[i] + Vector3(0, -0.07f, 0), 70, 10, 20});
        bones.push_back({j.UpperLeg[i], j.Hips, 1.5f, 0.075f, j.Hip[i] + Vector3(0, -0.06f, 0),
                         j.Knee[i] + Vector3(0, 0.04f, 0), 60, 25, 15});
        // The lower end sits at a height of 0.065, the same as the radius, so the shin's round end
        // reaches down to about height 0. Change the two together.
        bones.push_back({j.LowerLeg[i],
                         j.UpperLeg[i],
                         1.2f,
                         0.065f,
                         j.Knee[i] + Vector3(0, -0.04f, 0),
                         {j.Ankle[i].x, 0.065f, j.Ankle[i].z + 0.02f},
                         70,
                         5,
                         10});
    }
    return bones;
}

// Returns the body, its collider and, except for the central body, a joint. Bodies start
// kinematic, so the animated bones carry them until something releases the ragdoll.
Json RagdollComponents(const Joints& j, const RagdollBone& r) {
    const Skeleton& s = j.Rig;
    const Vector3 origin = s.At(r.Bone);
    Json body = {{"type", "Rigidbody"}, {"mass", Num(r.Mass)}, {"drag", 0.1},
                 {"angularDrag", 0.5},  {"isKinematic", true}, {"collisionDetectionMode", "Continuous"}};
    Json collider;
    // Moves the centre from the character's space into the bone's. Subtracting the origin is
    // enough because SkeletonTree gives bones a position and no rotation; a rest rotation would
    // have to be undone here too.
    const Vector3 centre = (r.From + r.To) * 0.5f - origin;
    const Vector3 span = r.To - r.From;
    // Ragdoll colliders start off, as a standing character's do: the ragdoll switches them on when it falls.
    if (span.magnitude() < 1e-4f) {
        collider = {{"type", "SphereCollider"},
                    {"enabled", false},
                    {"center", Vec(centre)},
                    {"radius", Num(r.Radius)}};
    } else {
        // 0 lays the capsule along X and 1 along Y. Only these two are compared, so a stretch
        // running mainly along Z would still get Y. The height counts both round ends: for the
        // hips, 0.04 + 2 * 0.1 = 0.24.
        const int direction = std::fabs(span.x) > std::fabs(span.y) ? 0 : 1;
        collider = {{"type", "CapsuleCollider"},
                    {"enabled", false},
                    {"center", Vec(centre)},
                    {"radius", Num(r.Radius)},
                    {"height", Num(span.magnitude() + 2 * r.Radius)},
                    {"direction", direction}};
    }
    Json list = Json::array({body, collider});
    if (r.Parent >= 0) {
        // The anchor is the bone's own origin, so the body turns about the point where the
        // skeleton turns, and the twist runs about the bone's Y axis.
        list.push_back({{"type", "CharacterJoint"},
                        {"connectedBody", Ref(BonePath(s.Names()[static_cast<size_t>(r.Parent)]))},
                        {"anchor", Vec({})},
                        {"axis", Vec({0, 1, 0})},
                        {"swingAxis", Vec({1, 0, 0})},
                        {"lowTwistLimit", Num(-r.Twist)},
                        {"highTwistLimit", Num(r.Twist)},
                        {"swing1Limit", Num(r.Swing1)},
                        {"swing2Limit", Num(r.Swing2)}});
    }
    return list;
}

// Makes a flat table of bone objects first and then nests it. This relies on HumanoidRig::Bones()
// listing each parent before its children, with the root first.
Json SkeletonTree(const Joints& j, const BodyShape& b) {
    const Skeleton& s = j.Rig;
    const auto ragdoll = Ragdoll(j, b);
    std::map<std::string, Json> objects;
    std::vector<std::string> order;
    for (const auto& bone : engine::HumanoidRig::Bones()) {
        Json o = {{"name", bone.Name}, {"position", Vec(bone.RestPosition)}};
        for (const RagdollBone& r : ragdoll)
            if (s.Names()[static_cast<size_t>(r.Bone)] == bone.Name) {
                o["layer"] = "Ragdoll";
                o["components"] = RagdollComponents(j, r);
            }
        // The foot's child list starts out holding only the sensor; the nesting below keeps it and
        // puts any child bones in front.
        for (int i = 0; i < 2; ++i)
            if (s.Bone({bone.Name}) == j.Foot[i]) {
                // The sensor the player's chunk casts start from and measure; on the Player layer, where
                // it never meets its own ragdoll.
                o["children"] = Json::array({{{"name", "FootCollider"},
                                              {"layer", "Player"},
                                              {"components",
                                               {{{"type", "SphereCollider"},
                                                 {"isTrigger", true},
                                                 {"center", Vec({0, -0.03f, 0.04f})},
                                                 {"radius", 0.07}}}}}});
            }
        objects[bone.Name] = o;
        order.push_back(bone.Name);
    }
    // Children into parents, the deepest first so every subtree is complete when it moves.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        // The insert copies the subtree, so a child added to a bone after that bone was copied
        // into its parent would be lost.
        const auto* bone = engine::HumanoidRig::Find(*it);
        if (!bone->Parent) continue;
        Json& parent = objects[bone->Parent];
        if (!parent.contains("children")) parent["children"] = Json::array();
        // Inserting at the front undoes the reversed walk: of siblings A and B, B goes in first
        // and A then lands before it.
        parent["children"].insert(parent["children"].begin(), objects[*it]);
    }
    return objects[order.front()];
}

// Every renderer lists all the rig's bones in the order of Names(), the order that a skinned
// mesh's bone indices count in. As the list is the same for each, a mesh can be swapped without
// touching the bones. A null mesh is passed for a clothes type that isn't worn.
Json Renderer(const Joints& j, const std::string& name, const Json& mesh, Json materials) {
    Json bones = Json::array();
    for (const std::string& b : j.Rig.Names()) bones.push_back(Ref(BonePath(b)));
    return {{"name", name},
            {"components",
             {{{"type", "SkinnedMeshRenderer"},
               {"Materials", std::move(materials)},
               {"Mesh", mesh},
               {"Bones", bones},
               {"RootBone", Ref(BonePath(j.Rig.Names().front()))}}}}};
}

// Sets the order of the clothes renderers and of the catalogue's anchors. A new clothes type has
// to be added here to get either, and to the preset table in Catalogue to get a list of presets.
const ClothesPart kParts[] = {ClothesPart::Hat, ClothesPart::TShirt, ClothesPart::Pants, ClothesPart::Shoes,
                              ClothesPart::Accessory};

}  // namespace

// Walks the tree in place; with "P/", "Model/Mesh.Head" becomes "P/Model/Mesh.Head". Each call
// adds its prefix again, so run it once for each level a tree is nested under.
void PrefixRefs(Json& j, const std::string& prefix) {
    if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
        j["ref"] = prefix + j["ref"].get<std::string>();
        return;
    }
    if (j.is_structured())
        for (auto& v : j) PrefixRefs(v, prefix);
}

Json BodyTemplate(const Joints& j, const BodyFiles& body, const std::optional<Dressing>& dressing) {
    const char* skin = dressing && dressing->Dark ? DarkSkin : LightSkin;
    // Gathers the body parts that the worn garments cover. Entries with a null garment count as
    // not worn.
    std::vector<std::string> hidden;
    if (dressing)
        for (auto& [part, g] : dressing->Clothes)
            if (g) hidden.insert(hidden.end(), g->HideParts.begin(), g->HideParts.end());
    Json model = Json::array();
    for (const auto& [part, path] : body.Parts) {
        // Only the head's mesh depends on the dressing; the other parts keep the body's own
        // meshes.
        Json mesh = part == "Head" && dressing ? Json(dressing->Head) : Json(path);
        Json r = Renderer(j, "Mesh." + part, mesh, {skin, Paint});
        // A covered part keeps its object and mesh with the renderer off, so paths to it still
        // resolve and it can be shown again. Index 0 is the single component that Renderer writes.
        if (std::find(hidden.begin(), hidden.end(), part) != hidden.end())
            r["components"][0]["enabled"] = false;
        model.push_back(r);
    }
    // All the anchors are made even on a bare body, since Catalogue refers to each one by path.
    for (ClothesPart p : kParts) {
        Json mesh = nullptr;
        if (dressing && dressing->ClothesMeshes.count(p)) mesh = dressing->ClothesMeshes.at(p);
        model.push_back(Renderer(j, std::string("Clothes.") + PartName(p), mesh, {Paint}));
    }
    // With its centre at 0.9 and a height of 1.8, the capsule runs from 0 to 1.8 above the
    // character's origin.
    Json capsule = {{"name", "TriggerCapsule"},
                    {"layer", "Player"},
                    {"components",
                     {// A trigger only meets static colliders (floors' finish marks, fixed obstacles) when one
                      // side has a body: the capsule has its own, kinematic, following the character.
                      {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                      {{"type", "CapsuleCollider"},
                       {"isTrigger", true},
                       {"center", Vec({0, 0.9f, 0})},
                       {"radius", 0.28},
                       {"height", 1.8}}}}};
    Json skeleton = {{"name", "Skeleton"}, {"children", Json::array({SkeletonTree(j, body.Shape)})}};
    return {{"name", dressing ? dressing->Name : body.Gender},
            {"children", Json::array({skeleton, {{"name", "Model"}, {"children", model}}, capsule})}};
}

// Entry i of `passerByGenders` belongs to entry i of `passersBy`, so it must be at least as long.
// Extras for passers-by appear only inside their looks, not among the presets.
Json Catalogue(const std::vector<const BodyFiles*>& bodies, const std::vector<Dressing>& passersBy,
               const std::vector<std::string>& passerByGenders) {
    Json out = {{"skinMaterialPresets", {LightSkin, DarkSkin}}, {"paintMaterial", Paint}};
    Json models = Json::object();
    const std::pair<ClothesPart, const char*> lists[] = {{ClothesPart::Hat, "hatsPresets"},
                                                         {ClothesPart::Accessory, "accessoryPresets"},
                                                         {ClothesPart::TShirt, "shirtsPresets"},
                                                         {ClothesPart::Pants, "pantsPresets"},
                                                         {ClothesPart::Shoes, "shoesPresets"}};
    for (const BodyFiles* b : bodies) {
        // Any gender other than "Male" is pointed at the female template.
        Json m = {
            {"template", "characters/" + std::string(b->Gender == "Male" ? "male" : "female") + ".json"}};
        Json parts = Json::array();
        // These paths start at the root of a body template and repeat the names BodyTemplate gives
        // its renderers.
        for (const auto& [name, path] : b->Parts)
            parts.push_back({{"name", name}, {"skinnedMesh", {Ref("Model/Mesh." + name)}}});
        m["characterParts"] = parts;
        Json anchors = Json::array();
        for (ClothesPart p : kParts)
            anchors.push_back({{"partType", PartName(p)},
                               {"skinnedMesh", {Ref(std::string("Model/Clothes.") + PartName(p))}}});
        m["clothesAnchors"] = anchors;
        Json heads = Json::array();
        for (const auto& [name, path] : b->Heads) heads.push_back({{"name", name}, {"mesh", {path}}});
        m["headsPresets"] = heads;
        // Each key is written even when no garment fits it, as an empty list, and the presets keep
        // their wardrobe order.
        for (const auto& [part, key] : lists) {
            Json list = Json::array();
            for (const auto& [g, path] : b->Presets)
                if (g->Part == part)
                    list.push_back({{"name", g->Name}, {"mesh", {path}}, {"hideParts", g->HideParts}});
            m[key] = list;
        }
        // Keyed by gender, so a second body of the same gender would replace the first.
        models[b->Gender] = m;
    }
    out["models"] = models;
    Json looks = Json::array();
    for (size_t i = 0; i < passersBy.size(); ++i) {
        const Dressing& d = passersBy[i];
        Json clothes = Json::object();
        // Each look names every clothes type, with null for one not worn. A garment without an
        // entry in ClothesMeshes makes at() throw; Dress fills both maps together.
        for (ClothesPart p : kParts) {
            auto it = d.Clothes.find(p);
            clothes[PartName(p)] = it == d.Clothes.end() || !it->second
                                       ? Json(nullptr)
                                       : Json({{"name", it->second->Name},
                                               {"mesh", d.ClothesMeshes.at(p)},
                                               {"hideParts", it->second->HideParts}});
        }
        looks.push_back({{"name", d.Name},
                         {"gender", passerByGenders[i]},
                         {"skinColor", d.Dark ? "Black" : "White"},
                         {"head", d.Head},
                         {"clothes", clothes}});
    }
    out["passersBy"] = looks;
    return out;
}

// Takes at most six people: a seventh would get the same place as the fourth. Their names must
// differ, because each name is part of the path to that person's bones.
Json ShowcaseScene(const Joints& j, const std::vector<std::pair<const BodyFiles*, Dressing>>& cast) {
    Json objects = Json::array();
    objects.push_back({{"name", "Environment"},
                       {"components",
                        {{{"type", "RenderSettings"},
                          {"AmbientSkyColor", "#99A8BF"},
                          {"AmbientGroundColor", "#80858F"},
                          {"Fog", true},
                          {"FogColor", "#0E7C86"},
                          {"FogStartDistance", 30},
                          {"FogEndDistance", 90}}}}});
    objects.push_back({{"name", "Sun"},
                       {"rotation", Vec({50, 30, 0})},
                       {"components",
                        {{{"type", "Light"},
                          {"Color", "#FFF1D6"},
                          {"Intensity", 0.5},
                          {"Shadows", "Soft"},
                          {"ShadowStrength", 0.6}}}}});
    // Tilted down 15 degrees from 7.3 in front of the first row, the view's centre line falls
    // about 1.96 on the way and meets that row at a height of about 12.24, some 0.74 above the
    // floor.
    objects.push_back({{"name", "Camera"},
                       {"tag", "MainCamera"},
                       {"position", Vec({0.12f, 14.2f, -7.3f})},
                       {"rotation", Vec({15, 0, 0})},
                       {"components",
                        {{{"type", "Camera"},
                          {"FieldOfView", 32},
                          {"NearClipPlane", 0.3},
                          {"FarClipPlane", 200},
                          {"BackgroundColor", "#48CAE4"}}}}});
    objects.push_back(
        {{"name", "Sea"},
         {"position", Vec({0, 11.2f, 10})},
         {"components",
          {{{"type", "MeshFilter"}, {"Mesh", {{"shape", "Water"}, {"size", {80, 80}}, {"cells", 32}}}},
           {{"type", "MeshRenderer"},
            {"Materials", {"materials/sandbox/water.json"}},
            {"CastShadows", false}}}}});
    // A box 3 high centred at 10 has its top at 11.5, the height the people are placed at, and 0.3
    // above the sea.
    objects.push_back({{"name", "Floor"},
                       {"position", Vec({0, 10, 1})},
                       {"layer", "Floor"},
                       {"components",
                        {{{"type", "MeshFilter"}, {"Mesh", {{"shape", "Box"}, {"size", {7, 3, 6}}}}},
                         {{"type", "MeshRenderer"}, {"Materials", {"materials/sandbox/floor-wood.json"}}},
                         {{"type", "BoxCollider"}, {"size", {7, 3, 6}}}}}});
    Json people = Json::array();
    for (size_t i = 0; i < cast.size(); ++i) {
        const auto& [body, dressing] = cast[i];
        Json t = BodyTemplate(j, *body, dressing);
        // Two rows facing the camera, the back row between the front row's gaps.
        const bool back = i >= 3;
        // The front row stands at x = -0.74, 0 and 0.74, the back row at -0.37, 0.37 and 1.11.
        const float x = (static_cast<float>(i % 3) - 1.0f) * 0.74f + (back ? 0.37f : 0.0f);
        t["position"] = Vec({x, 11.5f, back ? 1.1f : 0.0f});
        // 180 turns them towards the camera; the outer columns, at 168 and 192, are angled by 12
        // degrees.
        t["rotation"] = Vec({0, 180.0f + (static_cast<float>(i % 3) - 1.0f) * 12.0f, 0});
        t["components"] = {{{"type", "Animator"}, {"Controller", "animations/npc.controller.json"}}};
        // The first part must match the name of the object that holds the people below, or the
        // bone references break.
        PrefixRefs(t, "Characters/" + dressing.Name + "/");
        people.push_back(t);
    }
    objects.push_back({{"name", "Characters"}, {"children", people}});
    return {{"name", "Characters"}, {"objects", objects}};
}

}  // namespace tipsy::characters
