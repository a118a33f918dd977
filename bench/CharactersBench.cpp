// The player's body at run time, on the shipped bodies (characters/male.json, female.json and the heads and
// garments of characters/catalogue.json): dressing the selected model from a customization record (models
// switched, the skin material instanced on every body renderer, the head and five garments put on with the
// body parts they hide), the random per-level look that every placement draws and stores, and the death
// step of the ragdoll (eleven bodies on character joints switched from kinematic to simulated with the
// death impulse, and the first physics frame after it), and a frame of the ragdoll tumbling onto the floor.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataDirectory.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterRagdoll.h"
#include "game/characters/PlayerCustomization.h"
#include "game/characters/PlayerHost.h"
#include "tests/support/GameContent.h"

using namespace engine;
using namespace Classes::Impl::Characters;
using ClothesPartType = PlayerGenderCustomization::ClothesPartType;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

Json Catalogue() {
    std::ifstream in(AssetDatabase::Resolve("characters/catalogue.json"));
    return Json::parse(in);
}

// The catalogue's references are paths inside the body template; the player's are paths from its root.
void PrefixReferences(Json& j, const std::string& prefix) {
    if (j.is_object()) {
        if (j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
            j["ref"] = prefix + j["ref"].get<std::string>();
            return;
        }
        for (auto& [key, value] : j.items()) PrefixReferences(value, prefix);
    } else if (j.is_array()) {
        for (Json& value : j) PrefixReferences(value, prefix);
    }
}

// One body model: an object carrying its PlayerGenderCustomization over the body template.
Json BodyModel(const Json& catalogue, const std::string& gender) {
    Json model = catalogue["models"][gender];
    const std::string body = model["template"].get<std::string>();
    model.erase("template");
    PrefixReferences(model, gender + "/Body/");
    model["type"] = "PlayerGenderCustomization";
    model["Gender"] = gender;
    model["skinMaterialPresets"] = catalogue["skinMaterialPresets"];
    return {{"name", gender},
            {"components", Json::array({model})},
            {"children", Json::array({Json{{"template", body}, {"name", "Body"}}})}};
}

// The settings store in a folder of its own, removed when the benchmark ends.
class BenchData {
public:
    BenchData()
        : dir(std::filesystem::temp_directory_path() / ("tipsy-bench-look-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir);
        DataDirectory::SetOverride(dir.string());
    }
    ~BenchData() {
        DataDirectory::SetOverride("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

private:
    std::filesystem::path dir;
};

// The player's look on its two shipped bodies.
struct DressedPlayer {
    DressedPlayer() {
        tipsy::test::UseGameContent();
        Time::Reset(true);
        const Json catalogue = Catalogue();
        const Json player{
            {"name", "Player"},
            {"components", Json::array({Json{{"type", "PlayerCustomization"},
                                             {"MaleCustomization", {{"ref", "Male"}}},
                                             {"FemaleCustomization", {{"ref", "Female"}}}}})},
            {"children", Json::array({BodyModel(catalogue, "Male"), BodyModel(catalogue, "Female")})}};
        std::vector<std::string> errors;
        auto t = Template::FromJson(player, "bench player", errors);
        for (const std::string& e : errors) Log::Error(e);
        if (!t) return;
        GameObject* root = t->Instantiate(scene);
        look = root->GetComponent<PlayerCustomization>();
        host = scene.CreateGameObject("Host")->AddComponent<PlayerHost>();
        host->CurrentLevelNumber = [this] { return levelNumber; };
        scene.Step(kFrame);
    }

    BenchData data;
    Scene scene;
    PlayerCustomization* look = nullptr;
    PlayerHost* host = nullptr;
    int levelNumber = 0;
};

PlayerCustomizationData Look(PlayerGender gender, PlayerSkinColor skin, int head, int garments) {
    PlayerCustomizationData data;
    data.SelectedGender = gender;
    data.SelectedSkinColor = skin;
    PlayerCustomizationGenderData& g =
        gender == PlayerGender::Female ? data.FemaleCustomizationData : data.MaleCustomizationData;
    g.HeadIndex = head;
    for (ClothesPartType type : {ClothesPartType::Hat, ClothesPartType::TShirt, ClothesPartType::Pants,
                                 ClothesPartType::Shoes, ClothesPartType::Accessory})
        g.Elements.push_back({type, garments});
    return data;
}

// Three fully dressed looks in turn, so every application changes the model, the skin or every garment.
void BM_ApplyCustomization(benchmark::State& state) {
    DressedPlayer p;
    if (!p.look) {
        state.SkipWithError("the player's bodies did not load");
        return;
    }
    const PlayerCustomizationData looks[] = {Look(PlayerGender::Male, PlayerSkinColor::White, 1, 2),
                                             Look(PlayerGender::Male, PlayerSkinColor::Black, 3, 3),
                                             Look(PlayerGender::Female, PlayerSkinColor::White, 2, 1)};
    // The first look really is worn: the man's shirt anchor shows the shirt that stored index 2 maps to.
    p.look->CurrentCustomizationData = looks[0];
    p.look->InvalidateCustomization();
    const PlayerGenderCustomization* man = p.look->MaleCustomization.get();
    const auto* anchor = man->GetClothesAnchor(ClothesPartType::TShirt);
    if (!anchor || anchor->skinnedMesh.front()->Mesh != man->shirtsPresets.at(1).mesh.front()) {
        state.SkipWithError("the look was not put on");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        p.look->CurrentCustomizationData = looks[i++ % 3];
        p.look->InvalidateCustomization();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApplyCustomization)->Unit(benchmark::kMicrosecond);

// What a placement in the preset variant costs past the first levels: the look drawn for the level, stored
// after every setter (seven committed writes) and put on.
void BM_RandomizeCustomizationForLevel(benchmark::State& state) {
    DressedPlayer p;
    if (!p.look) {
        state.SkipWithError("the player's bodies did not load");
        return;
    }
    for (auto _ : state) {
        ++p.levelNumber;
        p.look->RandomizeCustomization(true);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomizeCustomizationForLevel)->Unit(benchmark::kMicrosecond);

// A body standing on a floor, its ragdoll off, and the bones' rest pose to put it back.
struct FallingBody {
    FallingBody() {
        tipsy::test::UseGameContent();
        Time::Reset(true);
        GameObject* floor = scene.CreateGameObject("Floor");
        floor->transform()->setPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->setSize({20, 1, 20});
        auto t = Template::Load("characters/male.json");
        if (!t) return;
        GameObject* root = t->Instantiate(scene);
        root->AddComponent<Character>();
        Transform* skeleton = root->transform()->Find("Skeleton");
        Transform* hips = root->transform()->Find("Skeleton/Hips");
        if (!skeleton || !hips) return;
        ragdoll = skeleton->gameObject()->AddComponent<CharacterRagdoll>();
        ragdoll->ImpulseTarget = hips->gameObject()->GetComponent<Rigidbody>();
        Collect(skeleton);
        scene.Step(kFrame);
    }
    // Whether the switched-on ragdoll falls: its hips come down within a second.
    bool Falls() {
        const float standing = ragdoll->ImpulseTarget->transform()->position().y;
        ragdoll->EnableRagdoll(Vector2{-3, 2}, true);
        for (int i = 0; i < 60; ++i) scene.Step(kFrame);
        const bool fell = ragdoll->ImpulseTarget->transform()->position().y < standing - 0.3f;
        StandUp();
        return fell;
    }
    void Collect(Transform* t) {
        pose.push_back({t, t->localPosition(), t->localRotation()});
        for (Transform* child : t->Children()) Collect(child);
    }
    void StandUp() {
        ragdoll->DisableRagdoll(true);
        for (const Bone& b : pose) {
            b.T->setLocalPosition(b.Position);
            b.T->setLocalRotation(b.Rotation);
        }
        scene.Step(kFrame);
    }

    struct Bone {
        Transform* T;
        Vector3 Position;
        Quaternion Rotation;
    };
    Scene scene;
    CharacterRagdoll* ragdoll = nullptr;
    std::vector<Bone> pose;
};

// The frame a player dies in: the ragdoll switched on with the obstacle impulse, then one frame.
void BM_RagdollDeathStep(benchmark::State& state) {
    FallingBody body;
    if (!body.ragdoll || !body.ragdoll->ImpulseTarget || !body.Falls()) {
        state.SkipWithError("the body did not load or its ragdoll does not fall");
        return;
    }
    for (auto _ : state) {
        body.ragdoll->EnableRagdoll(Vector2{-3, 2}, true);
        body.scene.Step(kFrame);
        state.PauseTiming();
        body.StandUp();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RagdollDeathStep)->Unit(benchmark::kMicrosecond);

// A frame while the ragdoll tumbles onto the floor and settles (two seconds, then it stands up again).
void BM_RagdollFallingFrame(benchmark::State& state) {
    FallingBody body;
    if (!body.ragdoll || !body.ragdoll->ImpulseTarget || !body.Falls()) {
        state.SkipWithError("the body did not load or its ragdoll does not fall");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 120 == 0) {
            state.PauseTiming();
            body.StandUp();
            body.ragdoll->EnableRagdoll(Vector2{-3, 2}, true);
            state.ResumeTiming();
        }
        body.scene.Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RagdollFallingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
