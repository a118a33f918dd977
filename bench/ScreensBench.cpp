// The gameplay overlay's cost per frame: the X bar of six cells, the checkbox bar of six boxes and the health
// panel, all fed and updated as in play; headless (update, layout and draw list, with the heart picture or
// the heart video) and drawn at 540x960 on Mesa's software renderer. The rendered case also runs without the
// overlay, so the difference is the overlay's share of a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/app/HeadlessDriver.h"
#include "engine/app/WindowedDriver.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "game/characters/Player.h"
#include "game/levels/Level.h"
#include "tests/support/GameContent.h"
#include "ui/UIGameplay.h"
#include "ui/UIHost.h"
#include "ui/indicators/UICheckboxProgressBar.h"
#include "ui/indicators/UIHealthbar.h"
#include "ui/indicators/UIProgressBarX.h"

using namespace engine;
using namespace Classes::UI;

namespace {

// The overlay as the game shows it in play, on a fresh scene.
class Overlay {
public:
    explicit Overlay(bool withOverlay) {
        Scene::SetActive(&scene);
        UIHost* host = scene.CreateGameObject("Host")->AddComponent<UIHost>();
        host->CurrentState = [] { return Classes::Impl::GameState::Gameplay; };
        level = scene.CreateGameObject("Level")->AddComponent<Classes::Impl::Levels::Level>();
        level->SpawnedChunks.resize(6);
        level->FailedChunksIndexes = {1};
        level->CurrentActiveChunkIndex = 3;
        host->CurrentLevel = [this] { return level; };
        scene.CreateGameObject("Player")->AddComponent<Classes::Impl::Characters::Player>();
        if (!withOverlay) return;
        auto screen = Template::Load("ui/gameplay.json");
        if (!screen) return;
        gameplay = screen->Instantiate(scene)->GetComponent<UIGameplay>();
        gameplay->Show();
        // Both bars at once: the holder of the one the type leaves out is switched on as well.
        gameplay->ProgressBarOldHolder->SetActive(true);
        gameplay->ProgressBarOld()->ResetCheckboxes();
    }
    ~Overlay() { Scene::SetActive(nullptr); }
    // What the level and the player feed the bars in a frame of play.
    void Feed(int frame) {
        if (!gameplay) return;
        gameplay->ProgressBarNew()->Current = 3 + 0.5f * static_cast<float>(frame % 120) / 120.0f;
        gameplay->ProgressBarOld()->Capacity = 6;
        gameplay->ProgressBarOld()->Current = 3;
    }

    Scene scene;
    Classes::Impl::Levels::Level* level = nullptr;
    UIGameplay* gameplay = nullptr;
};

void BM_GameplayOverlayFrameHeadless(benchmark::State& state) {
    tipsy::test::UseGameContent();
    Canvas::SetScreenSize({540, 960});
    HeadlessDriver driver;
    Overlay overlay(true);
    if (!overlay.gameplay) {
        state.SkipWithError("ui/gameplay.json does not load");
        return;
    }
    overlay.gameplay->GetComponent<UIHealthbar>()->HearthStyle = static_cast<int>(state.range(0));
    driver.Attach(overlay.scene);
    UIDrawList list;
    int frame = 0;
    for (auto _ : state) {
        overlay.Feed(frame++);
        driver.Frame();
        UISystem::BuildDrawList(overlay.scene, list);
    }
    state.counters["commands"] = static_cast<double>(list.Commands.size());
}
// heart 0: the heart picture; 1: the heart video (its pictures are drawn only when a GPU upload reads them).
BENCHMARK(BM_GameplayOverlayFrameHeadless)->ArgName("heart")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

void BM_GameplayOverlayFrameSoftwareGl(benchmark::State& state) {
    tipsy::test::UseGameContent();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    WindowedOptions options;
    options.Window.Width = 540;
    options.Window.Height = 960;
    options.Window.Vsync = false;
    options.VirtualClock = true;
    WindowedDriver driver(options);
    if (!driver.Open()) {
        state.SkipWithError("no OpenGL 3.3 window (SDL offscreen driver with Mesa needed)");
        return;
    }
    Overlay overlay(state.range(0) != 0);
    driver.Attach(overlay.scene);
    for (int i = 0; i < 10; ++i) driver.Frame();
    driver.backend()->Finish();
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        overlay.Feed(frame++);
        auto start = std::chrono::steady_clock::now();
        driver.Frame();
        driver.backend()->Finish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["median_ms"] = Percentile(ms, 0.5);
    state.counters["p95_ms"] = Percentile(ms, 0.95);
    state.counters["draw_calls"] = driver.backend()->stats().DrawCalls;
}
BENCHMARK(BM_GameplayOverlayFrameSoftwareGl)
    ->ArgName("overlay")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace
