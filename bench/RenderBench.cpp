// The sandbox scene drawn at 540x960 on Mesa's software renderer (llvmpipe, through SDL's offscreen driver),
// with per-frame median and 95th-percentile times and the draw calls, at the quality the game picks for a
// software renderer (Medium) and at High; and one headless frame of the same scene (the null renderer).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/app/HeadlessDriver.h"
#include "engine/app/WindowedDriver.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Asset.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "tests/support/GameContent.h"

using namespace engine;

namespace {

const char* const kSandbox = "scenes/sandbox.json";

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

void BM_SandboxFrameSoftwareGl(benchmark::State& state) {
    // Mesa's software renderer without a display, unless the caller chose otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    tipsy::test::UseGameContent();
    WindowedOptions options;
    options.Window.Width = 540;
    options.Window.Height = 960;
    options.Window.Vsync = false;
    options.VirtualClock = true;
    options.QualityLevel = static_cast<int>(state.range(0));
    WindowedDriver driver(options);
    if (!driver.Open()) {
        state.SkipWithError("no OpenGL 3.3 window (SDL offscreen driver with Mesa needed)");
        return;
    }
    Scene scene;
    Scene::SetActive(&scene);
    if (!LoadScene(kSandbox, scene)) {
        state.SkipWithError("the sandbox scene does not load");
        return;
    }
    driver.Attach(scene);
    // Shaders compile and meshes upload in the first frames.
    for (int i = 0; i < 10; ++i) driver.Frame();
    driver.backend()->Finish();
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        driver.Frame();
        driver.backend()->Finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const FrameStats& s = driver.backend()->stats();
    state.counters["median_ms"] = Percentile(ms, 0.5);
    state.counters["p95_ms"] = Percentile(ms, 0.95);
    state.counters["fps_at_median"] = 1000.0 / std::max(Percentile(ms, 0.5), 1e-6);
    state.counters["draw_calls"] = s.DrawCalls;
    state.counters["batches"] = s.Batches;
    state.counters["objects"] = s.Objects;
    state.counters["triangles"] = s.Triangles;
    state.SetLabel(driver.window()->RendererName());
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_SandboxFrameSoftwareGl)
    ->ArgName("quality")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

void BM_SandboxFrameHeadless(benchmark::State& state) {
    tipsy::test::UseGameContent();
    HeadlessDriver driver;
    Scene scene;
    Scene::SetActive(&scene);
    if (!LoadScene(kSandbox, scene)) {
        state.SkipWithError("the sandbox scene does not load");
        return;
    }
    driver.Attach(scene);
    for (auto _ : state) driver.Frame();
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_SandboxFrameHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
