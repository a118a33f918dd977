// The level content at work: generating 100 stored records over the shipped chunk library (both passes of
// Generate), spawning, joining and preparing a 12-chunk level of those chunks, checking one record the way
// the level tool does, and one frame of the level viewer scene (a level with its water and the walker walking
// it), headless and drawn by the GL backend.
#include <benchmark/benchmark.h>

#include "bench/LevelViewerScene.h"

#include <memory>
#include <string>

#include "engine/app/HeadlessDriver.h"
#include "engine/app/WindowedDriver.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Template.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderBackend.h"
#include "game/levels/Chunk.h"
#include "game/levels/Level.h"
#include "game/levels/LevelChainCheck.h"
#include "game/levels/LevelHost.h"
#include "game/levels/ProceduralLevelsGenerator.h"
#include "game/levels/StoredProceduralLevels.h"
#include "game/levels/viewer/LevelViewer.h"
#include "tests/support/GameContent.h"

using namespace engine;
using namespace Classes::Impl::Levels;

namespace {

// The shipped generator (levels/generator.json) in `scene`, writing into `lists`.
ProceduralLevelsGenerator* MakeGenerator(Scene& scene, StoredProceduralLevels& lists) {
    auto tpl = Template::Load("levels/generator.json");
    if (!tpl) return nullptr;
    scene.CreateGameObject("Host")->AddComponent<LevelHost>()->ProceduralLevels = [&lists] { return &lists; };
    return tpl->Instantiate(scene)->GetComponent<ProceduralLevelsGenerator>();
}

void BM_GenerateRecords100(benchmark::State& state) {
    tipsy::test::UseGameContent();
    Time::Reset(true);
    Scene scene;
    Scene::SetActive(&scene);
    StoredProceduralLevels lists;
    ProceduralLevelsGenerator* generator = MakeGenerator(scene, lists);
    if (!generator) {
        state.SkipWithError("levels/generator.json does not load");
        return;
    }
    // Seeding happens once, ahead of the loop: a run starts from the same random state as the run
    // before, while later iterations carry on from where the previous one left it.
    Random::InitState(7);
    for (auto _ : state) generator->Generate(100);
    size_t chunks = 0;
    for (auto& r : lists.ProceduralLevelsData) chunks += r.Chunks.size();
    state.counters["records"] = static_cast<double>(lists.ProceduralLevelsData.size() +
                                                    lists.ProceduralLevelsDataNoMovableObstacles.size());
    // The divisor is the amount passed to Generate, so 1200 chunks over those 100 records would be
    // reported as 12. The records without movable obstacles are left out of the sum.
    state.counters["chunks_per_movable_record"] = static_cast<double>(chunks) / 100.0;
    // Locals are destroyed in reverse order, so `lists` goes before `scene`. Clearing here takes
    // the host, whose callback refers to `lists`, out of the scene while the list still exists.
    scene.Clear();
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_GenerateRecords100)->Unit(benchmark::kMillisecond);

// A 12-chunk record of the shipped library (the movable pass refills its pool, so every slot is filled).
ProceduralLevelData TwelveChunkRecord(Scene& scene) {
    StoredProceduralLevels lists;
    ProceduralLevelsGenerator* generator = MakeGenerator(scene, lists);
    if (!generator) return {};
    generator->LevelChunksAmount = 12;
    Random::InitState(3);
    // Up to 20 batches of 4 are requested, and the first record that fits ends the search. An
    // empty record means failure, which the caller's test for 12 chunks catches.
    for (int attempt = 0; attempt < 20; ++attempt) {
        generator->Generate(4);
        // The length test comes first and so also guards Chunks[0] against an empty record. A
        // record whose first chunk has an interactive obstacle is passed over. The match is
        // returned as a copy, since `lists` ends with this function.
        for (auto& r : lists.ProceduralLevelsData)
            if (r.Chunks.size() == 12 && !r.Chunks[0].ChunkPrefab->HasInteractiveObstacle()) return r;
    }
    return {};
}

void BM_SpawnAndJoinLibraryLevel12(benchmark::State& state) {
    tipsy::test::UseGameContent();
    Time::Reset(true);
    Scene scene;
    Scene::SetActive(&scene);
    ProceduralLevelData record = TwelveChunkRecord(scene);
    auto proceduralLevel = Template::Load("levels/procedural-level.json");
    if (record.Chunks.size() != 12 || !proceduralLevel) {
        state.SkipWithError("no 12-chunk record of the shipped library");
        return;
    }
    size_t spawned = 0;
    for (auto _ : state) {
        GameObject* go = proceduralLevel->Instantiate(scene);
        Level* level = go->GetComponent<Level>();
        // Each iteration works on its own copy, so that nothing spawning does to its argument can
        // alter `record` for the next one.
        ProceduralLevelData copy = record;
        level->SpawnProceduralChunks(copy);
        level->PrepareChunksForLaunch();
        spawned = level->SpawnedChunks.size();
        // Teardown is kept out of the timing, yet it has to happen in every iteration: otherwise
        // levels would pile up and later iterations would run in a fuller scene.
        state.PauseTiming();
        scene.DestroyImmediate(go);
        state.ResumeTiming();
    }
    state.counters["chunks"] = static_cast<double>(spawned);
    scene.Clear();
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_SpawnAndJoinLibraryLevel12)->Unit(benchmark::kMillisecond);

void BM_CheckStoredRecord(benchmark::State& state) {
    tipsy::test::UseGameContent();
    Time::Reset(true);
    auto lists = AssetDatabase::Load<StoredProceduralLevels>("levels/procedural.json");
    auto proceduralLevel = Template::Load("levels/procedural-level.json");
    if (!lists || lists->ProceduralLevelsData.empty() || !proceduralLevel) {
        state.SkipWithError("levels/procedural.json does not load");
        return;
    }
    Scene scratch;
    size_t problems = 0;
    for (auto _ : state)
        problems +=
            LevelChainCheck::CheckRecord(lists->ProceduralLevelsData[0], *proceduralLevel, scratch).size();
    state.counters["chunks"] = static_cast<double>(lists->ProceduralLevelsData[0].Chunks.size());
    // The sum is not divided by the iterations: a record with 2 problems checked 50 times is
    // reported as 100, so only zero can be read without knowing the iteration count.
    state.counters["problems"] = static_cast<double>(problems);
}
BENCHMARK(BM_CheckStoredRecord)->Unit(benchmark::kMillisecond);

// The viewer scene with level `level` launched and walked for two seconds first.
void BM_LevelViewerFrameHeadless(benchmark::State& state) {
    Scene scene;  // outlives the driver, which takes its hooks out of it
    HeadlessDriver driver;
    if (!tipsy::bench::LoadLevelViewer(state, scene, static_cast<int>(state.range(0)))) return;
    driver.Attach(scene);
    // These 120 untimed frames are the two seconds, at 60 frames a second. The timed frames
    // continue the same walk, so how far into the level they reach depends on the iteration count
    // the library chooses.
    for (int i = 0; i < 120; ++i) driver.Frame();
    for (auto _ : state) driver.Frame();
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_LevelViewerFrameHeadless)->ArgName("level")->Arg(0)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_LevelViewerFrameSoftwareGl(benchmark::State& state) {
    tipsy::test::UseGameContent();
    // The final 0 keeps a value already in the environment, so another SDL driver can be chosen
    // from outside. The variable has to be in place before Open creates the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowedOptions o;
    o.VirtualClock = true;
    o.Window.Vsync = false;
    Scene scene;
    auto driver = std::make_unique<WindowedDriver>(o);
    if (!driver->Open()) {
        state.SkipWithError("no GL 3.3 window under SDL's offscreen driver");
        return;
    }
    if (!tipsy::bench::LoadLevelViewer(state, scene, static_cast<int>(state.range(0)))) return;
    driver->Attach(scene);
    for (int i = 0; i < 120; ++i) driver->Frame();
    // Completes the drawing queued by the warm-up, which would otherwise be charged to the first
    // timed frame. The same call inside the loop makes each iteration pay for its own drawing, not
    // just for issuing it.
    driver->backend()->Finish();
    for (auto _ : state) {
        driver->Frame();
        driver->backend()->Finish();
    }
    const FrameStats& s = driver->backend()->stats();
    state.counters["draw_calls"] = s.DrawCalls;
    state.counters["triangles"] = s.Triangles;
    driver.reset();  // the renderer leaves before the scene it draws
    scene.Clear();
    Scene::SetActive(nullptr);
}
// With the count fixed, frames 121 to 240 are the timed ones, so repeated runs measure the same
// stretch of the walk.
BENCHMARK(BM_LevelViewerFrameSoftwareGl)
    ->ArgName("level")
    ->Arg(0)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

}  // namespace
