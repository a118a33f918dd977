// The sandbox scene drawn at 540x960 on Mesa's software renderer (llvmpipe, through SDL's offscreen driver),
// with per-frame median and 95th-percentile times and the draw calls, at the quality the game picks for a
// software renderer (Medium) and at High; one headless frame of the same scene (the null renderer); and the
// cost of each image effect over the whole 540x960 picture on the same renderer, and of three colour maps
// drawn together in one pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/SoftwareGl.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/WindowedDriver.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Asset.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/CircleWipeEffect.h"
#include "engine/render/ColorEnhanceEffect.h"
#include "engine/render/ColorFilterEffects.h"
#include "engine/render/DoubleVisionEffect.h"
#include "engine/render/FishEyeLensEffect.h"
#include "engine/render/FxaaEffect.h"
#include "tests/support/GameContent.h"

using namespace engine;
using tipsy::bench::Percentile;
using tipsy::bench::ProcessCpuMs;
using tipsy::bench::SoftwareWindow;
using tipsy::bench::TimedFrame;

namespace {

const char* const kSandbox = "scenes/sandbox.json";

void BM_SandboxFrameSoftwareGl(benchmark::State& state) {
    tipsy::test::UseGameContent();
    WindowedDriver driver(SoftwareWindow(static_cast<int>(state.range(0))));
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
    for (auto _ : state) ms.push_back(TimedFrame(driver));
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

struct EffectCase {
    const char* Name;
    void (*Add)(GameObject* camera);
};

const EffectCase kEffects[] = {
    {"plain copy", [](GameObject* c) { c->AddComponent<ShaderImageEffect>()->ShaderName = "Hidden/Blit"; }},
    {"double vision",
     [](GameObject* c) {
         auto* e = c->AddComponent<DoubleVisionEffect>();
         e->Distortion = 0.5f;
         e->DistortionWave = 0.5f;
         e->ColoredChange = 0.3f;
     }},
    {"invert colours", [](GameObject* c) { c->AddComponent<InvertColorsEffect>(); }},
    {"grayscale", [](GameObject* c) { c->AddComponent<DesaturateEffect>(); }},
    {"fish-eye", [](GameObject* c) { c->AddComponent<FishEyeLensEffect>()->Distortion = 0.8f; }},
    {"circle wipe", [](GameObject* c) { c->AddComponent<CircleWipeEffect>()->Cutoff = 0.5f; }},
    {"colour enhancement", [](GameObject* c) { c->AddComponent<ColorEnhanceEffect>(); }},
    {"FXAA", [](GameObject* c) { c->AddComponent<FxaaEffect>(); }},
    // Colour maps next to each other share one pass.
    {"invert, grayscale and colour enhancement together",
     [](GameObject* c) {
         c->AddComponent<InvertColorsEffect>()->Fade = 0.8f;
         c->AddComponent<DesaturateEffect>()->Fade = 0.5f;
         c->AddComponent<ColorEnhanceEffect>();
     }},
};

// One effect on a camera that only clears: the frame with the effect, the same frame without any effect
// (the camera then draws straight to the screen), and their difference, the effect's own cost (an off-screen
// picture and one full-screen pass), in wall time and in processor time of all the renderer's threads.
void BM_ImageEffectSoftwareGl(benchmark::State& state) {
    const EffectCase& effect = kEffects[state.range(0)];
    WindowedDriver driver(SoftwareWindow(1));
    if (!driver.Open()) {
        state.SkipWithError("no OpenGL 3.3 window (SDL offscreen driver with Mesa needed)");
        return;
    }
    Scene scene;
    Scene::SetActive(&scene);
    GameObject* camera = scene.CreateGameObject("Camera");
    camera->AddComponent<Camera>();
    driver.Attach(scene);
    std::vector<double> bare, bareCpu;
    for (int i = 0; i < 210; ++i) {
        const double cpu = ProcessCpuMs();
        double ms = TimedFrame(driver);
        if (i < 10) continue;
        bare.push_back(ms);
        bareCpu.push_back(ProcessCpuMs() - cpu);
    }
    effect.Add(camera);
    for (int i = 0; i < 10; ++i) driver.Frame();
    driver.backend()->Finish();
    std::vector<double> with, withCpu;
    for (auto _ : state) {
        const double cpu = ProcessCpuMs();
        with.push_back(TimedFrame(driver));
        withCpu.push_back(ProcessCpuMs() - cpu);
    }
    const double frame = Percentile(with, 0.5), baseline = Percentile(bare, 0.5);
    state.counters["frame_ms"] = frame;
    state.counters["no_effect_ms"] = baseline;
    state.counters["effect_ms"] = frame - baseline;
    state.counters["p95_ms"] = Percentile(with, 0.95);
    state.counters["effect_cpu_ms"] = Percentile(withCpu, 0.5) - Percentile(bareCpu, 0.5);
    state.SetLabel(effect.Name);
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_ImageEffectSoftwareGl)
    ->ArgName("effect")
    ->DenseRange(0, static_cast<int>(std::size(kEffects)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace
