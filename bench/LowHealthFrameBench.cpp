// A whole frame of the level viewer at a low-health moment, drawn at 540x960 on Mesa's software renderer at
// Medium quality: the walker on his way, the drunk picture at its last-life values, a stumble's colour-invert
// flash and camera shake started again as soon as they end, the colour enhancement, the wipe standing open;
// the anti-aliasing pass off, as the game's quality setting leaves it, or on. For comparison the same frame
// with every camera effect off. Besides the wall time of a frame (which the machine's other work inflates),
// the processor time of the whole process, llvmpipe's drawing threads included, is counted.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/SoftwareGl.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/render/CircleWipeEffect.h"
#include "engine/render/ColorEnhanceEffect.h"
#include "engine/render/FxaaEffect.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/PostProcessLayer.h"
#include "game/camera/CameraController.h"
#include "game/drunk/ColorFilters.h"
#include "game/drunk/DrunkEffect.h"
#include "game/levels/viewer/LevelViewer.h"
#include "tests/support/GameContent.h"

using namespace engine;
using tipsy::bench::Percentile;
using tipsy::bench::ProcessCpuMs;
using tipsy::bench::SoftwareWindow;

namespace {

enum class Look { NoEffects, LowHealth, LowHealthWithAntiAliasing };

// Sets the camera's effects for `look`; false when the scene lacks the game camera or its drunk effect.
bool SetUpLook(Scene& scene, Look look) {
    auto* controller = scene.FindObjectOfType<Classes::Impl::Cameras::CameraController>();
    auto* drunk = scene.FindObjectOfType<Classes::Impl::Drunk::DrunkEffect>();
    if (!controller || !drunk) return false;
    GameObject* camera = controller->gameObject();
    if (look == Look::NoEffects) {
        for (ImageEffect* e : camera->GetComponents<ImageEffect>()) e->setEnabled(false);
        return true;
    }
    // The viewer has no game under way, so its drunk effect never sees the last life; it is given the
    // last-life values instead.
    drunk->Fade = drunk->FadeLowHP;
    drunk->DistortionWave = drunk->DistortionWaveLowHP;
    if (auto* aa = camera->GetComponent<FxaaEffect>())
        aa->setEnabled(look == Look::LowHealthWithAntiAliasing);
    return true;
}

void BM_LowHealthFrameSoftwareGl(benchmark::State& state) {
    const Look look = static_cast<Look>(state.range(0));
    tipsy::test::UseGameContent();
    Scene scene;  // outlives the driver, which takes its hooks out of it
    auto driver = std::make_unique<WindowedDriver>(SoftwareWindow(1));
    if (!driver->Open()) {
        state.SkipWithError("no OpenGL 3.3 window (SDL offscreen driver with Mesa needed)");
        return;
    }
    Scene::SetActive(&scene);
    if (!LoadScene("scenes/levels.json", scene) || !SetUpLook(scene, look)) {
        state.SkipWithError("scenes/levels.json does not load or lacks the game camera and its drunk effect");
        return;
    }
    driver->Attach(scene);
    auto* controller = scene.FindObjectOfType<Classes::Impl::Cameras::CameraController>();
    auto* invert = scene.FindObjectOfType<Classes::Impl::Drunk::ColorInvertEffect>(true);
    // The level rises and the walker sets off; shaders compile in the first frames.
    for (int i = 0; i < 120; ++i) driver->Frame();
    driver->backend()->Finish();
    std::vector<double> wall, cpu;
    int flashing = 0;
    for (auto _ : state) {
        if (look != Look::NoEffects && invert && !invert->enabled()) controller->StartStumble(nullptr);
        const double cpuStart = ProcessCpuMs();
        wall.push_back(tipsy::bench::TimedFrame(*driver));
        cpu.push_back(ProcessCpuMs() - cpuStart);
        if (invert && invert->enabled()) ++flashing;
    }
    const FrameStats& s = driver->backend()->stats();
    state.counters["median_ms"] = Percentile(wall, 0.5);
    state.counters["p95_ms"] = Percentile(wall, 0.95);
    state.counters["cpu_median_ms"] = Percentile(cpu, 0.5);
    state.counters["flash_frames_pct"] = 100.0 * flashing / std::max<size_t>(wall.size(), 1);
    state.counters["draw_calls"] = s.DrawCalls;
    state.counters["triangles"] = s.Triangles;
    const char* const names[] = {"no camera effects", "low health", "low health, anti-aliasing on"};
    state.SetLabel(names[state.range(0)]);
    driver.reset();  // the renderer leaves before the scene it draws
    scene.Clear();
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_LowHealthFrameSoftwareGl)
    ->ArgName("look")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace
