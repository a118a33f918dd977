// The player's body at run time, on the shipped bodies (characters/male.json, female.json and the heads and
// garments of characters/catalogue.json): dressing the selected model from a customization record (models
// switched, the skin material instanced on every body renderer, the head and five garments put on with the
// body parts they hide), the random per-level look that every placement draws and stores, and the death
// step of the ragdoll (eleven bodies on character joints switched from kinematic to simulated with the
// death impulse, and the first physics frame after it), a frame of the ragdoll tumbling onto the floor, and
// a frame of the player walking on that body, steered by a finger on the joystick, alone and among ten
// idling passers-by.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Template.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataDirectory.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterRagdoll.h"
#include "game/characters/NPC.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCapsuleCollisionTrigger.h"
#include "game/characters/PlayerCustomization.h"
#include "game/characters/PlayerHost.h"
#include "game/levels/Chunk.h"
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

// The player on the man's body with the shipped animation controller, on a wide floor that is one chunk.
struct WalkingPlayer {
    WalkingPlayer() {
        tipsy::test::UseGameContent();
        Time::Reset(true);
        Screen::SetSize(540, 960);
        Input::Reset();
        GameObject* floor = scene.CreateGameObject("Floor");
        floor->setLayer(LayerMask::NameToLayer("Floor"));
        floor->transform()->setPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->setSize({100, 1, 100});
        floor->AddComponent<Classes::Impl::Levels::Chunk>();
        // The game's collaborators answer through the host; without one every question would search the
        // scene.
        scene.CreateGameObject("Host")->AddComponent<PlayerHost>();
        GameObject* joystick = scene.CreateGameObject("Joystick");
        auto* stick = joystick->AddComponent<Joystick>();
        stick->Base = scene.CreateGameObject("Base", joystick->transform());
        stick->Size = 300;

        auto body = Template::Load("characters/male.json");
        if (!body) return;
        GameObject* root = scene.CreateGameObject("Player");
        root->SetActive(false);
        auto* animator = root->AddComponent<Animator>();
        animator->Controller = {AnimatorController::Load("animations/player.controller.json"),
                                "animations/player.controller.json"};
        body->Instantiate(scene, root->transform());
        Transform* skeleton = root->transform()->Find("Male/Skeleton");
        Transform* capsuleObject = root->transform()->Find("Male/TriggerCapsule");
        if (!animator->Controller || !skeleton || !capsuleObject) return;
        auto* ragdoll = skeleton->gameObject()->AddComponent<CharacterRagdoll>();
        ragdoll->ImpulseTarget = skeleton->Find("Hips")->gameObject()->GetComponent<Rigidbody>();
        auto* capsule = capsuleObject->gameObject()->AddComponent<PlayerCapsuleCollisionTrigger>();
        capsule->Collider = capsuleObject->gameObject()->GetComponent<CapsuleCollider>();
        capsule->CollisionLayerMask = LayerMask::GetMask({"Obstacle"});
        player = root->AddComponent<Player>();
        player->IgnoreWater = true;
        for (Transform* t : root->GetComponentsInChildren<Transform>(true)) {
            if (t->gameObject()->name() != "FootCollider") continue;
            (t->parent()->gameObject()->name() == "Foot.L" ? player->LeftFootCollider
                                                           : player->RightFootCollider) =
                t->gameObject()->GetComponent<Collider>();
        }
        root->SetActive(true);
        scene.Step(kFrame);
    }
    ~WalkingPlayer() { Input::Reset(); }

    // Passers-by idling in a ring round him, each on a body of its own with its ragdoll.
    bool AddPassersBy(int count) {
        const char* idles[] = {"Idle", "IdleLookAround", "IdleHandsOnHips"};
        for (int i = 0; i < count; ++i) {
            auto body = Template::Load(i % 2 ? "characters/female.json" : "characters/male.json");
            if (!body) return false;
            GameObject* root = scene.CreateGameObject("Passer-by " + std::to_string(i));
            root->SetActive(false);
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            root->transform()->setPosition({6 * std::sin(angle), 0, 6 * std::cos(angle)});
            auto* animator = root->AddComponent<Animator>();
            animator->Controller = {AnimatorController::Load("animations/npc.controller.json"),
                                    "animations/npc.controller.json"};
            GameObject* instance = body->Instantiate(scene, root->transform());
            Transform* skeleton = instance->transform()->Find("Skeleton");
            if (!animator->Controller || !skeleton) return false;
            auto* ragdoll = skeleton->gameObject()->AddComponent<CharacterRagdoll>();
            ragdoll->ImpulseTarget = skeleton->Find("Hips")->gameObject()->GetComponent<Rigidbody>();
            root->AddComponent<NPC>()->AnimationName = idles[i % 3];
            root->SetActive(true);
        }
        scene.Step(kFrame);
        return true;
    }

    Scene scene;
    Player* player = nullptr;
};

// He walks in a square (the finger turns a quarter every second), so the heading is always being smoothed;
// alone, and with ten passers-by idling round him.
void BM_PlayerWalkingFrame(benchmark::State& state) {
    WalkingPlayer p;
    if (!p.player || !p.player->LeftFootCollider || !p.player->RightFootCollider ||
        !p.AddPassersBy(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the player's body did not load");
        return;
    }
    const Vector2 centre{270, 300};
    const Vector2 drags[] = {{0, 60}, {60, 0}, {0, -60}, {-60, 0}};
    Input::PointerDown(0, centre);
    long frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) Input::PointerMove(0, centre + drags[(frame / 60) % 4]);
        p.scene.Step(kFrame);
    }
    if (!p.player->IsMovingForward || !p.player->CurrentChunk() || !p.player->Joystick()->IsActive())
        state.SkipWithError("he did not walk on the floor with the finger down");
    state.counters["passers-by"] = static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayerWalkingFrame)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
