// Levels: spawning and joining a 12-chunk procedural level from chunk templates built here, and the first
// stored generated level of the game's content (levels/procedural.json), each then prepared and launched; and
// one headless frame of a launched level with its water while the player walks along it (chunks rising,
// sinking and fading, the progress read every frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/HeadlessDriver.h"
#include "engine/assets/Template.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/GridLayout.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/levels/Chunk.h"
#include "game/levels/ChunkConnection.h"
#include "game/levels/ChunkTemplate.h"
#include "game/levels/Level.h"
#include "game/levels/LevelHost.h"
#include "game/levels/ProceduralLevelData.h"
#include "game/levels/StoredProceduralLevels.h"
#include "game/water/WaterController.h"
#include "game/water/WaterTile.h"
#include "tests/support/GameContent.h"

using namespace engine;
using namespace Classes::Impl::Levels;
using Classes::Impl::Water::WaterController;
using Classes::Impl::Water::WaterTile;

namespace {

// Wraps three numbers as a JSON array, the form used here for positions, rotations and sizes in
// the template data.
Json Vec(float x, float y, float z) {
    return Json::array({x, y, z});
}

// Builds the JSON of one box object. The one size value feeds both the mesh and the collider, so
// the drawn box and the solid one cannot drift apart. Callers pass further components through
// extra and set the layer, children or a new name on the returned object.
Json Box(const char* name, Json position, Json size, const char* material, Json extra = Json::array()) {
    Json components =
        Json::array({Json{{"type", "MeshFilter"}, {"Mesh", {{"shape", "Box"}, {"size", size}}}},
                     Json{{"type", "MeshRenderer"},
                          {"Materials", Json::array({Json{{"shader", "Standard"}, {"color", material}}})}},
                     Json{{"type", "BoxCollider"}, {"size", size}}});
    // Extra components go after the three standard ones, so a crate's Rigidbody is listed behind
    // its BoxCollider.
    for (auto& e : extra) components.push_back(e);
    return {{"name", name}, {"position", position}, {"components", components}};
}

Json Connection(const char* name, ChunkConnectionSide side, ChunkConnectionType type) {
    const float h = static_cast<float>(ChunkConnection::GetHorizontalMultiplier(side));
    const float v = static_cast<float>(ChunkConnection::GetVerticalMultiplier(side));
    // The references below begin with the connection's own name, because In and Out have children
    // of the same names under one chunk. This prefix has to match the "name" written into the
    // object.
    const std::string base = std::string(name) + "/";
    return {
        {"name", name},
        {"position", Vec(4 * h, 1.6f, 4 * v)},
        {"components", Json::array({Json{{"type", "ChunkConnection"},
                                         {"Side", FieldCodec<ChunkConnectionSide>::NameOf(side)},
                                         {"Type", FieldCodec<ChunkConnectionType>::NameOf(type)},
                                         {"FinishMark", {{"ref", base + "FinishMark"}}},
                                         {"FinishMarkAnchor", {{"ref", base + "Anchor"}}},
                                         {"FinishMarkCircle", {{"ref", base + "FinishMark/Circle"}}},
                                         {"FinishMarkCircleRotation", 90}}})},
        {"children",
         Json::array({Json{{"name", "Triangle"},
                           {"rotation", Vec(90, 0, 0)},
                           {"components", Json::array({Json{{"type", "SpriteRenderer"}}})}},
                      Json{{"name", "FinishMark"},
                           {"active", false},
                           {"layer", "FinishMark"},
                           {"components", Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}}})},
                           {"children", Json::array({Json{{"name", "Circle"}}})}},
                      Json{{"name", "Anchor"}, {"position", Vec(-1.5f * h, 0, -1.5f * v)}}})}};
}

// A chunk much like the library's: an 8 × 8 floor with its side, a few loose crates and two connections.
Json ChunkJson(const char* name, ChunkConnectionSide in, ChunkConnectionSide out, bool fades) {
    // The slab spans y from 1.2 to 1.6. Other heights in the chunk are chosen against these two
    // values, so moving the floor means moving the connections and crates too.
    Json floor = Box("Floor", Vec(0, 1.4f, 0), Vec(8, 0.4f, 8), "#E9C46A");
    floor["layer"] = "Floor";
    // The position is relative to the floor: 1.4 - 1.5 puts the centre at -0.1, and half of 2.6
    // above that is 1.2, just where the slab ends. The width of 7.98 keeps the side 0.01 inside
    // the floor's edge all round.
    floor["children"] = Json::array({Box("Side", Vec(0, -1.5f, 0), Vec(7.98f, 2.6f, 7.98f), "#977C3F")});
    Json children = Json::array({floor});
    for (int i = 0; i < 4; ++i) {
        // The crates stand at x = -2.5, -0.8, 0.9 and 2.6, alternating between z = -2 and z = 2,
        // so they stay within the floor. Their undersides are at 2.1 - 0.4 = 1.7, a gap of 0.1
        // over the floor; being kinematic, they do not drop through it by gravity.
        Json crate = Box("Crate", Vec(-2.5f + 1.7f * i, 2.1f, (i % 2) ? 2.0f : -2.0f), Vec(0.8f, 0.8f, 0.8f),
                         "#D4A373", Json::array({Json{{"type", "Rigidbody"}, {"isKinematic", true}}}));
        // Box gave all four the same name; the index makes each one distinct within the chunk.
        crate["name"] = "Crate" + std::to_string(i);
        // This layer is the one listed in the chunk's ObjectsLayerMask below, while the floor's
        // layer is not in that mask.
        crate["layer"] = "Obstacle";
        children.push_back(crate);
    }
    children.push_back(Connection("In", in, ChunkConnectionType::In));
    children.push_back(Connection("Out", out, ChunkConnectionType::Out));
    Json chunk = {{"type", "Chunk"}, {"ObjectsLayerMask", Json::array({"Obstacle"})}};
    // Without this branch the chunk keeps the component's default appear animation. In Library
    // only CornerUp asks for the fade, which makes three of the twelve placements.
    if (fades) {
        chunk["AppearAnimationType"] = "Fade";
        chunk["FadeInData"] = {{"Ease", "OutSine"}, {"Time", 0.6}};
    }
    return {{"name", name}, {"components", Json::array({chunk})}, {"children", children}};
}

// Twelve placements over four templates: along X, a corner up, along Z, a corner right, three times.
struct Library {
    std::vector<ChunkTemplate> Templates;
    ProceduralLevelData Record;

    // Builds the four templates first and then the record of placements that refers to them.
    Library() {
        const struct {
            const char* name;
            ChunkConnectionSide in, out;
            // The order matters: each Out side faces the In side of the next entry. Right meets
            // Left, Top meets Bottom, Top meets Bottom again, and the last Right meets the Left of
            // the first, so the four can repeat without a break.
            bool fades;
        } kinds[] = {{"StraightX", ChunkConnectionSide::Left, ChunkConnectionSide::Right, false},
                     {"CornerUp", ChunkConnectionSide::Left, ChunkConnectionSide::Top, true},
                     {"StraightZ", ChunkConnectionSide::Bottom, ChunkConnectionSide::Top, false},
                     {"CornerRight", ChunkConnectionSide::Bottom, ChunkConnectionSide::Right, false}};
        for (const auto& k : kinds) {
            std::vector<std::string> errors;
            ChunkTemplate t;
            t.Asset.Target = Template::FromJson(ChunkJson(k.name, k.in, k.out, k.fades),
                                                std::string(k.name) + ".json", errors);
            t.Asset.Path = std::string("bench/") + k.name + ".json";
            for (auto& e : errors) Log::Error(e);
            Templates.push_back(t);
        }
        for (int i = 0; i < 12; ++i) {
            const ChunkTemplate& t = Templates[static_cast<size_t>(i % 4)];
            ProceduralChunkPlacement p;
            p.ChunkPrefab = t;
            // A template has just one In and one Out connection, so front() has no choice to make
            // and the record comes out the same on every run.
            p.In =
                t->GetFilteredConnections(ChunkConnectionType::In, ChunkConnectionSideFilter::Random).front();
            p.Out = t->GetFilteredConnections(ChunkConnectionType::Out, ChunkConnectionSideFilter::Random)
                        .front();
            Record.Chunks.push_back(p);
        }
    }

    bool Valid() const {
        for (auto& t : Templates)
            if (!t) return false;
        return true;
    }
};

// Runs the three steps in the order the level needs: spawn, prepare, launch. The copy of the
// record lets one Library serve every iteration, and its cost is part of the measured time.
Level* SpawnLevel(Scene& scene, Library& library) {
    Level* level = scene.CreateGameObject("Level")->AddComponent<Level>();
    ProceduralLevelData record = library.Record;  // the spawn may drop a first placement from its record
    level->SpawnProceduralChunks(record);
    level->PrepareChunksForLaunch();
    level->LaunchLevel();
    return level;
}

void BM_SpawnAndJoinProceduralLevel12(benchmark::State& state) {
    tipsy::test::UseGameContent();
    Library library;
    if (!library.Valid()) return state.SkipWithError("the chunk templates do not build");
    for (auto _ : state) {
        // The clock is stopped while the scene is made and again while it is destroyed, so only
        // SpawnLevel and reading the chunk count are timed. The inner braces end the scene's life
        // before the clock resumes.
        state.PauseTiming();
        {
            auto scene = std::make_unique<Scene>();
            Scene::SetActive(scene.get());
            state.ResumeTiming();
            Level* level = SpawnLevel(*scene, library);
            benchmark::DoNotOptimize(level->SpawnedChunks.size());
            state.PauseTiming();
            // Cleared while the scene still exists, so the active scene never points at a
            // destroyed one.
            Scene::SetActive(nullptr);
        }
        state.ResumeTiming();
    }
    state.counters["chunks"] = 12;
}
BENCHMARK(BM_SpawnAndJoinProceduralLevel12)->Unit(benchmark::kMillisecond);

// The first stored generated level of the game's content (the chunk library's own templates).
std::shared_ptr<StoredProceduralLevels> ReadStoredLevels(benchmark::State& state) {
    // A result that is not null holds at least one level, so callers may take front(). On null the
    // benchmark is already marked as skipped, with the first read error or, if there was none, a
    // general message, and the caller just returns.
    std::vector<std::string> errors;
    auto stored = StoredProceduralLevels::Read(AssetDatabase::Resolve("levels/procedural.json"),
                                               "levels/procedural.json", errors);
    if (!stored || stored->ProceduralLevelsData.empty()) {
        state.SkipWithError(errors.empty() ? "no stored generated levels" : errors.front().c_str());
        return nullptr;
    }
    return stored;
}

void BM_SpawnAndJoinStoredProceduralLevel(benchmark::State& state) {
    tipsy::test::UseGameContent();
    auto stored = ReadStoredLevels(state);
    if (!stored) return;
    size_t chunks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto scene = std::make_unique<Scene>();
            Scene::SetActive(scene.get());
            // Each iteration spawns from a fresh copy, since spawning may change the record. Here
            // the copy is made with the clock stopped, unlike in SpawnLevel.
            ProceduralLevelData record = stored->ProceduralLevelsData.front();
            state.ResumeTiming();
            Level* level = scene->CreateGameObject("Level")->AddComponent<Level>();
            level->SpawnProceduralChunks(record);
            level->PrepareChunksForLaunch();
            level->LaunchLevel();
            // Read now because the level goes with its scene at the end of the iteration, while
            // the counter is set after the loop.
            chunks = level->SpawnedChunks.size();
            state.PauseTiming();
            Scene::SetActive(nullptr);
        }
        state.ResumeTiming();
    }
    state.counters["chunks"] = static_cast<double>(chunks);
}
BENCHMARK(BM_SpawnAndJoinStoredProceduralLevel)->Unit(benchmark::kMillisecond);

// Nine water tiles of 40 × 40 units on a grid under the level, following the camera.
void AddWater(Scene& scene, GameObject* camera) {
    Light* light = scene.CreateGameObject("Sun")->AddComponent<Light>();
    GameObject* water = scene.CreateGameObject("Water");
    // The water stays inactive until its material, tiles and light are all assigned, so it is
    // never active half built.
    water->SetActive(false);
    water->transform()->setPosition({0, 11.35f, 0});
    auto* controller = water->AddComponent<WaterController>();
    auto* grid = scene.CreateGameObject("Grid", water->transform())->AddComponent<GridLayout>();
    // The cell matches the 40 × 40 mesh below; change both together, or the tiles will overlap or
    // leave gaps. The swizzle lays the cells flat, along X and Z.
    grid->CellSize = {40, 40, 1};
    grid->CellSwizzle = GridCellSwizzle::XZY;
    controller->WaterMaterial = std::make_shared<Material>("Water");
    LoadContext ctx("bench");
    MeshPtr mesh =
        Primitives::Shared(Json{{"shape", "Water"}, {"size", Json::array({40, 40})}, {"cells", 16}}, ctx);
    // All nine tiles share one mesh and one material.
    for (int i = 0; i < 9; ++i) {
        GameObject* t = scene.CreateGameObject("Tile" + std::to_string(i), water->transform());
        t->AddComponent<MeshFilter>()->Mesh = mesh;
        t->AddComponent<MeshRenderer>()->Materials = {controller->WaterMaterial};
        controller->Tiles.emplace_back(t->AddComponent<WaterTile>());
    }
    controller->Light = light;
    // Needs the LevelHost to exist already, which is why RunLevelFrames creates the host before
    // calling this. The lambda tests its reference on each call and answers null when there is no
    // camera.
    LevelHost::Instance()->CameraTransform = [c = Ref<GameObject>(camera)] {
        return c ? c->transform() : nullptr;
    };
    water->SetActive(true);
}

// Frames of a launched level over the water while the walker enters the next chunk every 90 frames (1.5 s)
// and starts over at the end; the gameplay screen's progress is read every frame.
void RunLevelFrames(benchmark::State& state, ProceduralLevelData record) {
    HeadlessDriver driver;
    Scene scene;
    Scene::SetActive(&scene);
    LevelHost* host = scene.CreateGameObject("Host")->AddComponent<LevelHost>();
    GameObject* camera = scene.CreateGameObject("Camera");
    AddWater(scene, camera);
    Level* level = scene.CreateGameObject("Level")->AddComponent<Level>();
    level->SpawnProceduralChunks(record);
    level->PrepareChunksForLaunch();
    level->LaunchLevel();
    Ref<Chunk> current = level->SpawnedChunks[0].get();
    // Both lambdas capture the local variable itself, so assigning current is all it takes to move
    // the player for whoever asks the host.
    host->CurrentChunk = [&current] { return current.get(); };
    host->PlayerPosition = [&current] {
        // The player stands at the entrance of his chunk and jumps from one to the next; with no
        // chunk or no active input he is at the origin.
        return current && current->ActiveInputConnection
                   ? current->ActiveInputConnection->transform()->position()
                   : Vector3();
    };
    driver.Attach(scene);

    long frame = 0;
    size_t index = 0;
    float progress = 0;
    for (auto _ : state) {
        // With twelve chunks the index moves on at frames 90, 180 and so on up to 990, and frame
        // 1080 wraps to the first chunk. The same spawned chunks are launched again, so no
        // spawning falls into the timed frames after the start.
        if (++frame % 90 == 0) {
            if (++index >= level->SpawnedChunks.size()) {
                index = 0;
                level->LaunchLevel();
            }
            // Set before the level is notified, so that questions put to the host during that call
            // are answered with the new chunk.
            current = level->SpawnedChunks[index].get();
            level->OnPlayerChunkChanged();
        }
        // The camera is moved before the frame runs, so the frame already sees it 21 above the
        // current chunk and 20 behind it along Z.
        camera->transform()->setPosition(current->transform()->position() + Vector3(0, 21, -20));
        driver.Frame();
        progress += current->CalculatePlayerDistanceToOutput01();
    }
    // Using the sum keeps the compiler from discarding the progress values as unused.
    benchmark::DoNotOptimize(progress);
    state.counters["chunks"] = static_cast<double>(level->SpawnedChunks.size());
    Scene::SetActive(nullptr);
}

void BM_LevelFrameWithWater(benchmark::State& state) {
    tipsy::test::UseGameContent();
    Library library;
    if (!library.Valid()) return state.SkipWithError("the chunk templates do not build");
    RunLevelFrames(state, library.Record);
}
BENCHMARK(BM_LevelFrameWithWater)->Unit(benchmark::kMicrosecond);

// The same walk over the content's own chunks, so its figure can be set beside that of the simple
// ones built here.
void BM_StoredProceduralLevelFrameWithWater(benchmark::State& state) {
    tipsy::test::UseGameContent();
    auto stored = ReadStoredLevels(state);
    if (!stored) return;
    RunLevelFrames(state, stored->ProceduralLevelsData.front());
}
BENCHMARK(BM_StoredProceduralLevelFrameWithWater)->Unit(benchmark::kMicrosecond);

}  // namespace
