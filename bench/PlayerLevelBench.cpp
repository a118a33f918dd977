// A frame of the level viewer with the real player on the twelve-chunk level (levels/level-08.json), the
// autopilot's thumb steering him, and ten passers-by idling on the chunk he walks (the shipped looks, along
// its two sides) besides those of the chunks' own spots: headless, and drawn at 540x960 on Mesa's software
// renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/LevelViewerScene.h"
#include "bench/SoftwareGl.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/characters/Player.h"
#include "engine/core/Scene.h"
#include "game/characters/NPC.h"
#include "game/levels/Chunk.h"
#include "game/levels/Level.h"
#include "game/levels/viewer/LevelViewer.h"
#include "tests/support/GameContent.h"

using namespace engine;
using Classes::Impl::Levels::LevelViewer;

namespace {

constexpr int TwelveChunkLevel = 7;  // levels/level-08.json

// The passers-by in play and in the level, and the level's chunks.
void Count(benchmark::State& state, Scene& scene, const LevelViewer& viewer) {
    int active = 0, all = 0;
    for (auto* npc : scene.FindObjectsOfType<Classes::Impl::Characters::NPC>(true)) {
        ++all;
        active += npc->gameObject()->activeInHierarchy() ? 1 : 0;
    }
    state.counters["chunks"] = viewer.CurrentLevel() ? viewer.CurrentLevel()->SpawnedChunks.size() : 0;
    state.counters["npcs_shown"] = active;
    state.counters["npcs_in_level"] = all;
}

// Ten passers-by in the shipped looks along the two sides of the player's chunk, facing inwards.
bool AddTenPassersBy(Scene& scene) {
    auto* player = Classes::Impl::Characters::Player::Instance();
    Classes::Impl::Levels::Chunk* chunk = player ? player->CurrentChunk() : nullptr;
    Renderer* floor = chunk ? chunk->Floor() : nullptr;
    if (!floor) return false;
    const char* looks[] = {"artist", "beach-boy", "grandma", "old-sailor", "student", "surfer"};
    const Bounds b = floor->bounds();
    for (int i = 0; i < 10; ++i) {
        auto look = Template::Load(std::string("characters/passers-by/") + looks[i % 6] + ".json");
        if (!look) return false;
        GameObject* npc = look->Instantiate(scene, chunk->transform());
        const bool left = i % 2 == 0;
        const float along = b.min().z + 0.8f + (b.size().z - 1.6f) * static_cast<float>(i / 2) / 4.0f;
        npc->transform()->setPosition({left ? b.min().x + 0.7f : b.max().x - 0.7f, b.max().y, along});
        npc->transform()->setEulerAngles({0, left ? 90.0f : 270.0f, 0});
    }
    return true;
}

void BM_PlayerOnTwelveChunkLevelHeadless(benchmark::State& state) {
    Scene scene;  // outlives the driver, which takes its hooks out of it
    HeadlessDriver driver;
    LevelViewer* viewer = tipsy::bench::LoadLevelViewer(state, scene, TwelveChunkLevel);
    if (!viewer) return;
    driver.Attach(scene);
    for (int i = 0; i < 300; ++i) driver.Frame();  // he is on his way
    if (!AddTenPassersBy(scene)) {
        state.SkipWithError("no chunk under the player, or a passer-by's look does not load");
        return;
    }
    Count(state, scene, *viewer);
    for (auto _ : state) driver.Frame();
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_PlayerOnTwelveChunkLevelHeadless)->Unit(benchmark::kMicrosecond);

void BM_PlayerOnTwelveChunkLevelSoftwareGl(benchmark::State& state) {
    tipsy::test::UseGameContent();
    Scene scene;
    auto driver = std::make_unique<WindowedDriver>(tipsy::bench::SoftwareWindow(1));
    if (!driver->Open()) {
        state.SkipWithError("no GL 3.3 window under SDL's offscreen driver");
        return;
    }
    LevelViewer* viewer = tipsy::bench::LoadLevelViewer(state, scene, TwelveChunkLevel);
    if (!viewer) return;
    driver->Attach(scene);
    for (int i = 0; i < 300; ++i) driver->Frame();
    if (!AddTenPassersBy(scene)) {
        state.SkipWithError("no chunk under the player, or a passer-by's look does not load");
        return;
    }
    driver->backend()->Finish();
    Count(state, scene, *viewer);
    std::vector<double> frames;
    const double cpuStart = tipsy::bench::ProcessCpuMs();
    for (auto _ : state) frames.push_back(tipsy::bench::TimedFrame(*driver));
    state.counters["cpu_ms_per_frame"] =
        frames.empty() ? 0 : (tipsy::bench::ProcessCpuMs() - cpuStart) / static_cast<double>(frames.size());
    state.counters["p50_ms"] = tipsy::bench::Percentile(frames, 0.5);
    state.counters["p95_ms"] = tipsy::bench::Percentile(frames, 0.95);
    const FrameStats& s = driver->backend()->stats();
    state.counters["draw_calls"] = s.DrawCalls;
    state.counters["triangles"] = s.Triangles;
    driver.reset();  // the renderer leaves before the scene it draws
    scene.Clear();
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_PlayerOnTwelveChunkLevelSoftwareGl)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

}  // namespace
