// The whole game on its main scene: a frame of play on the twelve-chunk level (levels/level-08.json, with its
// passers-by) headless and drawn at 540x960 on Mesa's software renderer, the start-up from opening the window
// to the first drawn frame, and a level launch (spawn, preparation and launch, without the warm-up's wait).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/SoftwareGl.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SettingsStore.h"
#include "framework/storage/PersistentInt.h"
#include "game/characters/NPC.h"
#include "game/controller/Autoplay.h"
#include "game/controller/GameController.h"
#include "game/levels/Level.h"
#include "tests/support/GameContent.h"

using namespace engine;
using Classes::Impl::GameController;
using Classes::Impl::GameState;

namespace {

constexpr int TwelveChunkLevel = 7;  // levels/level-08.json

// A fresh data directory whose store starts at the given level.
class GameData {
public:
    explicit GameData(int level)
        : dir(std::filesystem::temp_directory_path() / ("tipsy-bench-game-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir);
        DataDirectory::SetOverride(dir);
        SettingsStore::SetDefaultPath(dir / "settings.db");
        Classes::Core::Storage::PersistentInt("CurrentLevel", 0).Value(level);
    }
    ~GameData() {
        SettingsStore::SetDefaultPath({});
        DataDirectory::SetOverride("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

private:
    std::filesystem::path dir;
};

// The main scene with the autopilot playing; false when it does not load.
bool LoadGame(Scene& scene) {
    Scene::SetActive(&scene);
    if (!LoadScene("scenes/main.json", scene)) return false;
    scene.CreateGameObject("Autoplay")->AddComponent<Classes::Impl::Autoplay>();
    return true;
}

void Count(benchmark::State& state, Scene& scene) {
    int npcs = 0;
    for (auto* npc : scene.FindObjectsOfType<Classes::Impl::Characters::NPC>()) npcs += npc != nullptr;
    auto* level = GameController::Instance()->CurrentLevel();
    state.counters["chunks"] = level ? level->SpawnedChunks.size() : 0;
    state.counters["npcs_shown"] = npcs;
    state.counters["in_play"] = GameController::Instance()->CurrentState == GameState::Gameplay;
}

void BM_GameFrameHeadless(benchmark::State& state) {
    tipsy::test::UseGameContent();
    GameData data(TwelveChunkLevel);
    Scene scene;  // outlives the driver
    HeadlessDriver driver;
    if (!LoadGame(scene)) return state.SkipWithError("scenes/main.json does not load");
    driver.Attach(scene);
    for (int i = 0; i < 60 * 8; ++i) driver.Frame();  // start-up, first touch, on his way
    Count(state, scene);
    for (auto _ : state) driver.Frame();
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_GameFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_GameFrameSoftwareGl(benchmark::State& state) {
    tipsy::test::UseGameContent();
    GameData data(TwelveChunkLevel);
    Scene scene;
    auto driver = std::make_unique<WindowedDriver>(tipsy::bench::SoftwareWindow(1));
    if (!driver->Open()) return state.SkipWithError("no GL 3.3 window under SDL's offscreen driver");
    if (!LoadGame(scene)) return state.SkipWithError("scenes/main.json does not load");
    driver->Attach(scene);
    for (int i = 0; i < 60 * 8; ++i) driver->Frame();
    driver->backend()->Finish();
    Count(state, scene);
    std::vector<double> frames;
    const double cpuStart = tipsy::bench::ProcessCpuMs();
    for (auto _ : state) frames.push_back(tipsy::bench::TimedFrame(*driver));
    state.counters["cpu_ms_per_frame"] =
        frames.empty() ? 0 : (tipsy::bench::ProcessCpuMs() - cpuStart) / static_cast<double>(frames.size());
    state.counters["p95_ms"] = tipsy::bench::Percentile(frames, 0.95);
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_GameFrameSoftwareGl)->Unit(benchmark::kMillisecond)->Iterations(300);

// From opening the window to the first drawn and finished frame of the main scene.
void BM_GameStartupToFirstDrawnFrame(benchmark::State& state) {
    tipsy::test::UseGameContent();
    GameData data(0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Scene scene;
        auto driver = std::make_unique<WindowedDriver>(tipsy::bench::SoftwareWindow(1));
        if (!driver->Open()) return state.SkipWithError("no GL 3.3 window under SDL's offscreen driver");
        if (!LoadGame(scene)) return state.SkipWithError("scenes/main.json does not load");
        driver->Attach(scene);
        driver->Frame();
        driver->backend()->Finish();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        driver.reset();
        Scene::SetActive(nullptr);
    }
}
BENCHMARK(BM_GameStartupToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// One launch of the next level number (the hand-made ones, then stored generated ones): the old level goes
// at the end of the frame, the new one is spawned, prepared and launched; the warm-up's wait is left out.
void BM_GameLevelLaunch(benchmark::State& state) {
    tipsy::test::UseGameContent();
    GameData data(0);
    Scene scene;
    HeadlessDriver driver;
    if (!LoadGame(scene)) return state.SkipWithError("scenes/main.json does not load");
    driver.Attach(scene);
    for (int i = 0; i < 60 * 5; ++i) driver.Frame();
    GameController* game = GameController::Instance();
    int number = 0;
    for (auto _ : state) {
        game->CurrentLevelNumber(number++ % 12);
        game->LaunchLevelFromUI();
        driver.Frame();
    }
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_GameLevelLaunch)->Unit(benchmark::kMillisecond);

}  // namespace
