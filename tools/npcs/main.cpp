// tipsy-npcs: builds the passers-by's looks into content/characters/passers-by. Each look of the characters'
// catalogue becomes one skinned mesh (its head, clothes and the body parts they leave in view); set builders,
// one per body, record those meshes into the library of looks; each look's template is the passer-by body
// dressed with it, as the library's customization applies it. Then every file is loaded back.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/NPC.h"
#include "game/characters/NPCCustomization.h"
#include "game/characters/NPCCustomizationSetBuilder.h"
#include "tools/npcs/Looks.h"

namespace fs = std::filesystem;
using namespace engine;
using namespace Classes::Impl::Characters;
using namespace tipsy::npcs;

namespace {

const std::string kFolder = "characters/passers-by/";

int failures = 0;

void Fail(const std::string& message) {
    Log::Error(message);
    ++failures;
}

bool Write(const fs::path& root, const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream out(root / path, std::ios::binary);
    out << text;
    if (!out) Fail("cannot write " + (root / path).string());
    return static_cast<bool>(out);
}

bool ReadContent(const std::string& path, Json& out) {
    std::vector<std::string> errors;
    if (ReadJsonFile(AssetDatabase::Resolve(path), path, out, errors)) return true;
    for (auto& e : errors) Fail(e);
    return false;
}

// The file must not depend on how the compiler rounded the sums that made a box.
Vector3 Millimetres(Vector3 v) {
    return Vector3(std::round(v.x * 1000) / 1000, std::round(v.y * 1000) / 1000, std::round(v.z * 1000) / 1000);
}

// The box round the mesh at rest in its first bone's space, with room for the arms and head to move.
Bounds RestBounds(const MeshFileData& mesh) {
    const Matrix4x4 toBone = mesh.BindPoses.empty() ? Matrix4x4::identity() : mesh.BindPoses.front();
    Bounds box(toBone.MultiplyPoint3x4(mesh.Vertices.front()), Vector3::zero());
    for (const Vector3& v : mesh.Vertices) box.Encapsulate(toBone.MultiplyPoint3x4(v));
    box.Expand(0.5f);
    box.center = Millimetres(box.center);
    box.extents = Millimetres(box.extents);
    return box;
}

// A face mask of the library's masks set, written once however many looks wear it.
MeshPtr AddMask(NPCCustomizationLibrary& library, const fs::path& content, const MeshFileData& data) {
    const std::string path = kFolder + "meshes/mask-" + Slug(data.Name) + ".mesh.json";
    for (const auto& m : library.MasksSet.Models)
        if (m.Mesh->Source == Json(path)) return m.Mesh;
    Write(content, path, data.ToText());
    MeshPtr mesh = data.Build();
    mesh->Source = path;
    Bounds box = mesh->bounds();
    box.center = Millimetres(box.center);
    box.extents = Millimetres(box.extents);
    library.MasksSet.Models.push_back({data.Name, mesh, box});
    return mesh;
}

// The fields a look changes on a component, in its file form.
Json Picked(const Component& c, const GameObject* root, std::initializer_list<const char*> keys) {
    SaveContext ctx;
    ctx.Root = root;
    const Json all = SaveFields(*c.type().Fields, &c, ctx);
    Json out{{"type", c.type().Name}};
    for (const char* k : keys) out[k] = all[k];
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Builds the passers-by's looks, their library and their templates"};
    std::string content = "content", source = "content";
    app.add_option("--content", content, "where the files go: <content>/characters/passers-by")
        ->capture_default_str();
    app.add_option("--source", source, "the content folder the catalogue, meshes and bodies are read from")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    AssetDatabase::SetContentRoot(source);
    if (!Physics::LoadSettings((fs::path(source) / "physics.json").string())) return 1;  // the layer names
    Json catalogue, maleBody, femaleBody;
    if (!ReadContent("characters/catalogue.json", catalogue) || !ReadContent("characters/male.json", maleBody) ||
        !ReadContent("characters/female.json", femaleBody))
        return 1;
    std::vector<LookSource> looks;
    std::string error;
    if (!ReadLooks(catalogue, maleBody, femaleBody, looks, error)) {
        Log::Error(error);
        return 1;
    }

    // The tool owns its folder: what it no longer makes must not linger there.
    fs::remove_all(fs::path(content) / kFolder);
    Scene scene;
    Scene::SetActive(&scene);
    GameObject* libraryObject = scene.CreateGameObject("Passers-by Looks");
    auto* library = libraryObject->AddComponent<NPCCustomizationLibrary>();
    library->MasksSet.Name = "Masks";

    const std::vector<MaterialPtr> skins = {AssetDatabase::Load<Material>("characters/materials/skin-light.json"),
                                            AssetDatabase::Load<Material>("characters/materials/skin-dark.json")};
    std::map<std::string, NPCCustomizationSetBuilder*> builders;
    for (const char* gender : {"Male", "Female"}) {
        GameObject* go = scene.CreateGameObject(std::string(gender) + " Looks");
        auto* builder = go->AddComponent<NPCCustomizationSetBuilder>();
        builder->SetName = gender;
        builder->MaterialVariants = skins;
        builders[gender] = builder;
    }

    std::map<std::string, int> triangles;
    std::map<std::string, MeshPtr> masks;  // by look
    for (const LookSource& look : looks) {
        std::vector<MeshFileData> parts;
        for (const std::string& path : look.Meshes) {
            Json j;
            if (!ReadContent(path, j)) continue;
            LoadContext ctx(path);
            MeshFileData part;
            if (!MeshFileData::Parse(j, ctx, part)) {
                for (auto& e : ctx.Errors()) Fail(e);
                continue;
            }
            if (path == look.Accessory && BoundToBoneOnly(part, "Head"))
                masks[look.Name] = AddMask(*library, content, InBoneSpace(part, "Head", look.Gender + " " + look.AccessoryName));
            else
                parts.push_back(std::move(part));
        }
        MeshFileData merged;
        if (parts.empty() || !MergeSkinned(parts, "Passer-by " + look.Name, merged, error)) {
            Fail("passer-by \"" + look.Name + "\": " + (parts.empty() ? "no meshes" : error));
            continue;
        }
        const std::string meshPath = kFolder + "meshes/" + Slug(look.Name) + ".mesh.json";
        Write(content, meshPath, merged.ToText());
        triangles[look.Name] = static_cast<int>((merged.SubMeshes[0].Triangles.size() +
                                                 merged.SubMeshes[1].Triangles.size()) / 3);
        MeshPtr mesh = merged.Build();
        mesh->Source = meshPath;
        GameObject* model = scene.CreateGameObject(look.Name, builders[look.Gender]->transform());
        auto* renderer = model->AddComponent<SkinnedMeshRenderer>();
        renderer->setSharedMesh(mesh);
        renderer->setLocalBounds(RestBounds(merged));
    }
    for (auto& [gender, builder] : builders) builder->CreateCustomizationSet();
    Write(content, kFolder + "library.json", SaveTree(libraryObject).dump(2) + "\n");
    Write(content, kFolder + "npc-male.json", PasserByBody("Male", maleBody).dump(2) + "\n");
    Write(content, kFolder + "npc-female.json", PasserByBody("Female", femaleBody).dump(2) + "\n");

    // Each look dressed as the authoring customization does it; its template keeps what that changed.
    for (const LookSource& look : looks) {
        NPCCustomizationSet* set = library->FindSet(look.Gender);
        const NPCCustomizationModel* model = nullptr;
        if (set)
            for (const auto& m : set->Models)
                if (m.Name == look.Name) model = &m;
        if (!model) continue;  // its mesh failed above
        GameObject* npc = scene.CreateGameObject("Dressing " + look.Name);
        GameObject* body = scene.CreateGameObject("Body", scene.CreateGameObject("Model", npc->transform())->transform());
        GameObject* maskObject = scene.CreateGameObject("Mask", npc->transform());
        maskObject->AddComponent<MeshFilter>();
        auto* customization = npc->AddComponent<NPCCustomization>();
        customization->NPCRenderer = body->AddComponent<SkinnedMeshRenderer>();
        customization->MaskRenderer = maskObject->AddComponent<MeshRenderer>();
        const MeshPtr mask = masks.count(look.Name) ? masks[look.Name] : nullptr;
        customization->ApplyCustomization(*model, set, set->MaterialVariants[look.Dark ? 1 : 0], mask);
        const Json renderer = Picked(*customization->NPCRenderer, npc, {"Mesh", "Materials", "LocalBounds"});
        Json entry{{"template", kFolder + "npc-" + Slug(look.Gender) + ".json"},
                   {"name", look.Name},
                   {"components", Json::array({Picked(*customization, npc,
                                                      {"CurrentModel", "CurrentModelMaterial", "CurrentMaskMesh"})})},
                   {"children", Json::array({Json{{"name", "Model"},
                                                  {"children", Json::array({Json{{"name", "Body"},
                                                                                 {"components", Json::array({renderer})}}})}}})}};
        if (mask) {
            Json& inner = Reach(entry, MaskPath(look.Gender == "Male" ? maleBody : femaleBody));
            inner["active"] = maskObject->activeSelf();
            inner["components"] = Json::array({Picked(*maskObject->GetComponent<MeshFilter>(), npc, {"Mesh"})});
        }
        // The body keeps its paint slot for eyes, hair and clothes; only the skin is the look's.
        Json& materials = entry["children"][0]["children"][0]["components"][0]["Materials"];
        if (materials.size() == 1) materials.push_back("characters/materials/paint.json");
        Write(content, kFolder + Slug(look.Name) + ".json", entry.dump(2) + "\n");
    }

    // Read back through the engine, as the game will, when the files went where the engine reads.
    if (fs::equivalent(fs::path(content), fs::path(source))) {
        for (const LookSource& look : looks) {
            auto tpl = Template::Load(kFolder + Slug(look.Name) + ".json");
            const GameObject* root = tpl ? tpl->Root() : nullptr;
            const auto* c = root ? root->GetComponent<NPCCustomization>() : nullptr;
            if (!c || !root->GetComponent<NPC>() || !c->NPCRenderer || !c->NPCRenderer->sharedMesh())
                Fail("passer-by \"" + look.Name + "\": its template does not load dressed");
        }
    }
    for (const LookSource& look : looks)
        std::printf("%-12s %-6s %s skin, %d triangles from %zu meshes\n", look.Name.c_str(), look.Gender.c_str(),
                    look.Dark ? "dark" : "light", triangles[look.Name], look.Meshes.size());
    return failures == 0 ? 0 : 1;
}
