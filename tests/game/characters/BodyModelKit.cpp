/*
 * Builds dressable body models and a player over them out of empty named meshes, then reads back
 * what they show. Each mesh is its own object, so tests tell heads and garments apart by address
 * and need no geometry. MakePlayer makes both models under an inactive object, links them and only
 * then wakes the player. The mesh readers go through the model's own lookups, and LookOf gathers
 * their results into one comparable value. The stored record is reached through a static database
 * that outlives a fixture, which is why it is removed at both ends.
 */
#include "tests/game/characters/BodyModelKit.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/storage/GameDatabaseController.h"

namespace tipsy::test {

using Classes::Core::Storage::GameDatabaseController;
using Model = PlayerGenderCustomization;

namespace {

// These names are the keys for GetCharacterPart and must match the spelling in the hide lists
// below. Their order is also the order of Look::PartsShown.
const char* const BodyParts[] = {"Head", "Arms", "Legs", "Feet"};
// LookOf fills Look::Garments in this order, so two looks compare the same kind at the same
// position.
const ClothesPartType Kinds[] = {ClothesPartType::Hat, ClothesPartType::TShirt, ClothesPartType::Pants,
                                 ClothesPartType::Shoes, ClothesPartType::Accessory};

engine::MeshPtr NamedMesh(const std::string& name) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->Name = name;
    return mesh;
}

// Entry i of `hides` belongs to preset i, and the list may be shorter than `count`: presets past
// its end hide nothing. The shirts have 4 presets and 3 lists, so shirt 1 hides nothing by its
// empty list and shirt 3 because it has none.
std::vector<Model::ClothPreset> Presets(const std::string& prefix, int count,
                                        const std::vector<std::vector<std::string>>& hides) {
    std::vector<Model::ClothPreset> presets;
    for (int i = 0; i < count; ++i) {
        Model::ClothPreset p;
        p.name = prefix + std::to_string(i);
        p.mesh = {NamedMesh(p.name)};
        if (i < static_cast<int>(hides.size())) p.hideParts = hides[static_cast<size_t>(i)];
        presets.push_back(std::move(p));
    }
    return presets;
}

}  // namespace

CustomizationTest::CustomizationTest() {
    GameDatabaseController::Database().RemoveKey(PlayerCustomization::StoreKey);
}

CustomizationTest::~CustomizationTest() {
    GameDatabaseController::Database().RemoveKey(PlayerCustomization::StoreKey);
}

PlayerGenderCustomization* CustomizationTest::MakeModel(const std::string& name, PlayerGender gender,
                                                        engine::GameObject* parent) {
    // With no parent the model stands at the root of the scene.
    engine::GameObject* root = scene.CreateGameObject(name, parent ? parent->transform() : nullptr);
    auto* model = root->AddComponent<Model>();
    model->Gender = gender;
    for (const char* part : BodyParts) {
        auto* renderer = scene.CreateGameObject(name + part, root->transform())
                             ->AddComponent<engine::SkinnedMeshRenderer>();
        renderer->setSharedMesh(NamedMesh(name + part));
        // The object carries the model's name in front, but the entry is keyed by the bare part
        // name, so the same lookup works on both models.
        model->characterParts.push_back({part, {engine::Ref<engine::SkinnedMeshRenderer>(renderer)}});
    }
    for (ClothesPartType kind : Kinds) {
        auto* anchor =
            scene
                .CreateGameObject(name + engine::FieldCodec<ClothesPartType>::NameOf(kind), root->transform())
                ->AddComponent<engine::SkinnedMeshRenderer>();
        // No mesh is set on an anchor here; whatever it draws later was put there by the code
        // under test.
        model->clothesAnchors.push_back({kind, {engine::Ref<engine::SkinnedMeshRenderer>(anchor)}});
    }
    for (int i = 0; i < 3; ++i) {
        const std::string head = name + "Head" + std::to_string(i);
        model->headsPresets.push_back({head, {NamedMesh(head)}});
    }
    model->shirtsPresets = Presets(name + "Shirt", 4, {{"Arms"}, {}, {"Arms", "Legs"}});
    model->pantsPresets = Presets(name + "Pants", 3, {{}, {"Legs", "Feet"}});
    model->shoesPresets = Presets(name + "Shoes", 3, {{}, {"Legs", "Feet"}});
    model->hatsPresets = Presets(name + "Hat", 2, {{}, {"Arms"}});
    model->accessoryPresets = Presets(name + "Accessory", 2, {{}, {"Arms"}});
    for (const char* skin : {"White", "Black"}) {
        auto material = std::make_shared<engine::Material>("Standard");
        material->Name = name + skin;
        model->skinMaterialPresets.push_back(material);
    }
    return model;
}

PlayerCustomization* CustomizationTest::MakePlayer(const PlayerCustomizationData& editorLook) {
    engine::GameObject* go = scene.CreateGameObject("Player");
    // Adding the component to an active object would wake it before its models and record are set.
    // While the object is inactive the fields can be filled in any order, and SetActive(true)
    // below then wakes the player with all of them in place.
    go->SetActive(false);
    male = MakeModel("Male", PlayerGender::Male, go);
    female = MakeModel("Female", PlayerGender::Female, go);
    player = go->AddComponent<PlayerCustomization>();
    player->MaleCustomization = engine::Ref<Model>(male);
    player->FemaleCustomization = engine::Ref<Model>(female);
    player->CurrentCustomizationData = editorLook;
    go->SetActive(true);
    return player;
}

// The model must have an anchor of this kind with at least one renderer. MakeModel gives every
// kind in Kinds exactly one, so the first is the whole garment.
const engine::Mesh* CustomizationTest::AnchorMesh(const Model* model, ClothesPartType type) {
    return model->GetClothesAnchor(type)->skinnedMesh.front()->sharedMesh().get();
}

const engine::Mesh* CustomizationTest::PresetMesh(const Model* model, ClothesPartType type, int index) {
    const Model::ClothPreset* preset = model->getPreset(type, index);
    // An index without a preset gives null, which can be compared directly with AnchorMesh for a
    // kind that wears nothing.
    return preset ? preset->mesh.front().get() : nullptr;
}

const engine::Mesh* CustomizationTest::HeadMesh(const Model* model) {
    return model->GetCharacterPart("Head")->skinnedMesh.front()->sharedMesh().get();
}

bool CustomizationTest::PartShown(const Model* model, const std::string& part) {
    for (const auto& renderer : model->GetCharacterPart(part)->skinnedMesh)
        if (!renderer->enabled()) return false;
    return true;
}

// Meshes are held as plain addresses and are not kept alive. Looks are meant for comparing one
// model at two moments: the man's and the woman's meshes are different objects even for the same
// preset index.
CustomizationTest::Look CustomizationTest::LookOf(const Model* model) {
    Look look;
    look.Head = HeadMesh(model);
    for (ClothesPartType kind : Kinds) look.Garments.push_back(AnchorMesh(model, kind));
    for (const char* part : BodyParts) look.PartsShown.push_back(PartShown(model, part));
    look.Skin = model->materialActiveIndex;
    return look;
}

std::string CustomizationTest::StoredText() const {
    return GameDatabaseController::Database().GetString(PlayerCustomization::StoreKey);
}

}  // namespace tipsy::test
