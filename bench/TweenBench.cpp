// The tween layer: the cost of one frame with 5,000 running tweens (half floats, half vectors, through
// getters and setters), of one frame of 5,000 transform moves, and of making 5,000 tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTransform.h"

using namespace engine;

namespace {

constexpr int kTweens = 5000;

// One frame of the scene with 5,000 endless yoyo tweens; the scene holds nothing else.
void BM_TweenFrame5000FloatAndVector(benchmark::State& state) {
    Time::Reset(true);
    Scene scene;
    Scene::SetActive(&scene);
    std::vector<float> floats(kTweens / 2);
    std::vector<Vector3> vectors(kTweens / 2);
    for (int i = 0; i < kTweens / 2; ++i) {
        float* f = &floats[i];
        Tween::To([f] { return *f; }, [f](float v) { *f = v; }, 10.0f + i, 1.0f + i * 0.001f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
        Vector3* v = &vectors[i];
        Tween::To([v] { return *v; }, [v](Vector3 x) { *v = x; }, Vector3(1, 2, i), 1.0f + i * 0.001f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::OutQuad);
    }
    scene.Step(1.0f / 60.0f);  // the tweens start
    for (auto _ : state) scene.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(floats.data());
    benchmark::DoNotOptimize(vectors.data());
    state.counters["tweens"] = TweenManager::For(scene).ActiveCount();
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_TweenFrame5000FloatAndVector)->Unit(benchmark::kMicrosecond);

// One frame of 5,000 local moves of separate transforms (each move marks its transform dirty).
void BM_TweenFrame5000TransformMoves(benchmark::State& state) {
    Time::Reset(true);
    Scene scene;
    Scene::SetActive(&scene);
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = scene.CreateGameObject("T")->transform();
        TweenTransform::LocalMove(t, Vector3(i, 1, 2), 2.0f).SetLoops(-1, LoopType::Yoyo);
    }
    scene.Step(1.0f / 60.0f);
    for (auto _ : state) scene.Step(1.0f / 60.0f);
    state.counters["tweens"] = TweenManager::For(scene).ActiveCount();
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_TweenFrame5000TransformMoves)->Unit(benchmark::kMicrosecond);

// Making 5,000 float tweens and running the frame that starts and kills them all (duration 0).
void BM_TweenMakeAndFinish5000(benchmark::State& state) {
    Time::Reset(true);
    Scene scene;
    Scene::SetActive(&scene);
    float x = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) Tween::To([&x] { return x; }, [&x](float v) { x = v; }, 1.0f, 0.0f);
        scene.Step(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(x);
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_TweenMakeAndFinish5000)->Unit(benchmark::kMicrosecond);

}  // namespace
