// Where a drawn level-viewer frame goes: the first hand-made level with the player walking it, at 540x960
// on Mesa's software renderer at Medium quality, whole, without the camera's image effects (with soft or
// hard shadows), without shadows, and without either. The differences between the variants are the parts' costs; processor time
// of the whole process (the renderer's drawing threads included) is given beside the wall time, as it
// grows far less with the machine's load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/LevelViewerScene.h"
#include "bench/SoftwareGl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/QualitySettings.h"

using namespace engine;

namespace {

struct FrameVariant {
    const char* Name;
    bool Effects;
    ShadowQuality Shadows;
};

const FrameVariant kVariants[] = {
    {"whole frame", true, ShadowQuality::All},
    {"no image effects", false, ShadowQuality::All},
    {"no image effects, hard shadows", false, ShadowQuality::HardOnly},
    {"no shadows", true, ShadowQuality::Disable},
    {"scene without shadows or effects", false, ShadowQuality::Disable},
};

void BM_LevelViewerFramePartsSoftwareGl(benchmark::State& state) {
    const FrameVariant& variant = kVariants[state.range(0)];
    Scene scene;
    auto driver = std::make_unique<WindowedDriver>(tipsy::bench::SoftwareWindow(1));
    if (!driver->Open()) {
        state.SkipWithError("no GL 3.3 window under SDL's offscreen driver");
        return;
    }
    if (!tipsy::bench::LoadLevelViewer(state, scene, 0)) return;
    driver->Attach(scene);
    for (int i = 0; i < 120; ++i) driver->Frame();  // the player is on his way
    const ShadowQuality shadows = QualitySettings::shadows();
    QualitySettings::setShadows(std::min(shadows, variant.Shadows));
    if (!variant.Effects) {
        for (Camera* camera : Camera::EnabledIn(&scene))
            for (ImageEffect* e : camera->gameObject()->GetComponents<ImageEffect>()) e->setEnabled(false);
    }
    for (int i = 0; i < 5; ++i) driver->Frame();
    driver->backend()->Finish();
    std::vector<double> frames, cpu;
    for (auto _ : state) {
        const double start = tipsy::bench::ProcessCpuMs();
        frames.push_back(tipsy::bench::TimedFrame(*driver));
        cpu.push_back(tipsy::bench::ProcessCpuMs() - start);
    }
    state.counters["p50_ms"] = tipsy::bench::Percentile(frames, 0.5);
    state.counters["cpu_ms_p50"] = tipsy::bench::Percentile(cpu, 0.5);
    const FrameStats& s = driver->backend()->stats();
    state.counters["draw_calls"] = s.DrawCalls;
    state.counters["full_screen_passes"] = s.FullScreenPasses;
    state.counters["triangles"] = s.Triangles;
    state.counters["shadow_casters"] = s.ShadowCasters;
    state.SetLabel(variant.Name);
    QualitySettings::setShadows(shadows);
    driver.reset();  // the renderer leaves before the scene it draws
    scene.Clear();
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_LevelViewerFramePartsSoftwareGl)
    ->ArgName("variant")
    ->DenseRange(0, static_cast<int>(std::size(kVariants)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

}  // namespace
