// The shipped player (characters/player.json: the man's body with the woman's model on the same skeleton,
// dressed from the catalogue's heads and garments) and the shipped passers-by (characters/passers-by):
// dressing the player from a customization record (models switched, the skin material instanced on every
// body renderer, the head and five garments put on with the body parts they hide), the random per-level
// look that every placement draws and stores, his death frame (the eleven ragdoll bodies on character joints
// switched from kinematic to simulated with the obstacle impulse, and the first frame after it), a frame of
// the ragdoll tumbling onto the floor, and a frame of him walking, steered by a finger on the joystick,
// alone and among ten idling passers-by.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataDirectory.h"
#include "game/characters/CharacterRagdoll.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCustomization.h"
#include "game/characters/PlayerHost.h"
#include "game/levels/Chunk.h"
#include "tests/support/GameContent.h"

using namespace engine;
using namespace Classes::Impl::Characters;
using ClothesPartType = PlayerGenderCustomization::ClothesPartType;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The settings store in a folder of its own, removed when the benchmark ends.
class BenchData {
public:
    BenchData()
        : dir(std::filesystem::temp_directory_path() / ("tipsy-bench-player-" + std::to_string(getpid()))) {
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

// The shipped player on a wide floor that is one chunk, with his joystick and the host through which the
// game's collaborators answer (without one every question would search the scene).
struct ShippedPlayer {
    ShippedPlayer() {
        tipsy::test::UseGameContent();
        Time::Reset(true);
        Screen::SetSize(540, 960);
        Input::Reset();
        GameObject* floor = scene.CreateGameObject("Floor");
        floor->setLayer(LayerMask::NameToLayer("Floor"));
        floor->transform()->setPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->setSize({100, 1, 100});
        floor->AddComponent<Classes::Impl::Levels::Chunk>();
        host = scene.CreateGameObject("Host")->AddComponent<PlayerHost>();
        host->CurrentLevelNumber = [this] { return levelNumber; };
        GameObject* joystick = scene.CreateGameObject("Joystick");
        auto* stick = joystick->AddComponent<Joystick>();
        stick->Base = scene.CreateGameObject("Base", joystick->transform());
        stick->Size = 300;

        auto t = Template::Load("characters/player.json");
        if (!t) return;
        GameObject* root = t->Instantiate(scene);
        player = root->GetComponent<Player>();
        look = root->GetComponent<PlayerCustomization>();
        if (!player || !look || !player->Ragdoll() || !player->Ragdoll()->ImpulseTarget) {
            player = nullptr;
            return;
        }
        player->IgnoreWater = true;
        scene.Step(kFrame);
        Collect(root->transform());
    }
    ~ShippedPlayer() { Input::Reset(); }

    // Passers-by idling in a ring round him.
    bool AddPassersBy(int count) {
        const char* looks[] = {"old-sailor", "beach-boy", "student", "grandma", "surfer", "artist"};
        for (int i = 0; i < count; ++i) {
            auto t = Template::Load(std::string("characters/passers-by/") + looks[i % 6] + ".json");
            if (!t) return false;
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            t->Instantiate(scene)->transform()->setPosition({6 * std::sin(angle), 0, 6 * std::cos(angle)});
        }
        scene.Step(kFrame);
        return true;
    }

    // The transforms of the whole player as they stood, to put him back after a death.
    void Collect(Transform* t) {
        pose.push_back({t, t->localPosition(), t->localRotation()});
        for (Transform* child : t->Children()) Collect(child);
    }
    void StandUp() {
        player->ResetDeath();
        for (const Pose& p : pose) {
            p.T->setLocalPosition(p.Position);
            p.T->setLocalRotation(p.Rotation);
        }
        scene.Step(kFrame);
    }
    void Die() {
        player->StartDeath(Player::DeathReason::CollisionWithObstacle,
                           player->ObstacleCollisionRagdollImpulse, nullptr);
    }
    // Whether a death drops him: his hips come down within a second.
    bool Falls() {
        const Transform* hips = player->Ragdoll()->ImpulseTarget->transform();
        const float standing = hips->position().y;
        Die();
        for (int i = 0; i < 60; ++i) scene.Step(kFrame);
        const bool fell = hips->position().y < standing - 0.3f;
        StandUp();
        return fell;
    }

    struct Pose {
        Transform* T;
        Vector3 Position;
        Quaternion Rotation;
    };
    BenchData data;
    Scene scene;
    PlayerHost* host = nullptr;
    Player* player = nullptr;
    PlayerCustomization* look = nullptr;
    std::vector<Pose> pose;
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
    ShippedPlayer p;
    if (!p.player) return state.SkipWithError("the player did not load");
    const PlayerCustomizationData looks[] = {Look(PlayerGender::Male, PlayerSkinColor::White, 1, 2),
                                             Look(PlayerGender::Male, PlayerSkinColor::Black, 3, 3),
                                             Look(PlayerGender::Female, PlayerSkinColor::White, 2, 1)};
    // The first look really is worn: the man's shirt anchor shows the shirt that stored index 2 maps to.
    p.look->CurrentCustomizationData = looks[0];
    p.look->InvalidateCustomization();
    const PlayerGenderCustomization* man = p.look->MaleCustomization.get();
    const auto* anchor = man->GetClothesAnchor(ClothesPartType::TShirt);
    if (!anchor || anchor->skinnedMesh.front()->Mesh != man->shirtsPresets.at(1).mesh.front())
        return state.SkipWithError("the look was not put on");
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
    ShippedPlayer p;
    if (!p.player) return state.SkipWithError("the player did not load");
    for (auto _ : state) {
        ++p.levelNumber;
        p.look->RandomizeCustomization(true);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomizeCustomizationForLevel)->Unit(benchmark::kMicrosecond);

// The frame he dies in: the death switches the ragdoll on with the obstacle impulse, then one frame.
void BM_RagdollDeathStep(benchmark::State& state) {
    ShippedPlayer p;
    if (!p.player || !p.Falls()) return state.SkipWithError("the player did not load or does not fall");
    for (auto _ : state) {
        p.Die();
        p.scene.Step(kFrame);
        state.PauseTiming();
        p.StandUp();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RagdollDeathStep)->Unit(benchmark::kMicrosecond);

// A frame while the ragdoll tumbles onto the floor and settles (two seconds, then he stands up again).
void BM_RagdollFallingFrame(benchmark::State& state) {
    ShippedPlayer p;
    if (!p.player || !p.Falls()) return state.SkipWithError("the player did not load or does not fall");
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 120 == 0) {
            state.PauseTiming();
            p.StandUp();
            p.Die();
            state.ResumeTiming();
        }
        p.scene.Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RagdollFallingFrame)->Unit(benchmark::kMicrosecond);

// He walks in a square (the finger turns a quarter every second), so the heading is always being smoothed;
// alone, and with ten passers-by idling round him.
void BM_PlayerWalkingFrame(benchmark::State& state) {
    ShippedPlayer p;
    if (!p.player || !p.AddPassersBy(static_cast<int>(state.range(0))))
        return state.SkipWithError("the player or the passers-by did not load");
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
