// The engine core and the scheduler: the cost of a frame with many pending delayed events, of scheduling,
// and of instantiating a 200-object template (bare, and with a component of fields and an inner reference on
// every object).
#include <benchmark/benchmark.h>

#include "engine/assets/Template.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/flow/GameScheduler.h"

using namespace engine;
using Classes::Core::GameScheduler;

namespace {

// What a content component carries: a few values, a list and a reference to another object of its template.
class BenchProbe : public Behaviour {
public:
    int Count = 0;
    float Speed = 0;
    std::string Label;
    std::vector<float> Steps;
    Ref<Transform> Target;
    static void Describe(FieldTable<BenchProbe>& t) {
        t.Field("Count", &BenchProbe::Count);
        t.Field("Speed", &BenchProbe::Speed);
        t.Field("Label", &BenchProbe::Label);
        t.Field("Steps", &BenchProbe::Steps);
        t.Field("Target", &BenchProbe::Target);
    }
};

}  // namespace

TIPSY_COMPONENT(BenchProbe);

namespace {

// A frame of the scheduler's walk over 10,000 pending events of which none is due.
void BM_SchedulerFrame10000Pending(benchmark::State& state) {
    Time::Reset(true);
    Scene scene;
    Scene::SetActive(&scene);
    for (int i = 0; i < 10000; ++i) GameScheduler::Schedule(1000.0f + i, [] {});
    for (auto _ : state) scene.Step(1.0f / 60.0f);
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_SchedulerFrame10000Pending);

// Scheduling and running 10,000 events that all fall due in one frame.
void BM_SchedulerScheduleAndRun10000(benchmark::State& state) {
    Time::Reset(true);
    Scene scene;
    Scene::SetActive(&scene);
    int ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) GameScheduler::Schedule(0.01f, [&ran] { ++ran; });
        scene.Step(0.02f);
    }
    benchmark::DoNotOptimize(ran);
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_SchedulerScheduleAndRun10000)->Unit(benchmark::kMillisecond);

Json Tree(int depth, int breadth, int& count, bool withComponents) {
    Json node = {{"name", "N" + std::to_string(count++)}, {"position", {1, 2, 3}}, {"rotation", {0, 90, 0}}};
    if (withComponents)
        node["components"] = Json::array({{{"type", "BenchProbe"},
                                           {"Count", count},
                                           {"Speed", 1.5},
                                           {"Label", "probe"},
                                           {"Steps", {0.1, 0.2, 0.3}},
                                           {"Target", {{"ref", "."}}}}});
    if (depth > 0) {
        Json children = Json::array();
        for (int i = 0; i < breadth && count < 200; ++i)
            children.push_back(Tree(depth - 1, breadth, count, withComponents));
        node["children"] = children;
    }
    return node;
}

// state.range(0): 1 when every object carries a BenchProbe whose reference the copy remaps.
void BM_Instantiate200ObjectTemplate(benchmark::State& state) {
    Time::Reset(true);
    int count = 0;
    Json json = Tree(4, 6, count, state.range(0) != 0);
    std::vector<std::string> errors;
    auto tpl = Template::FromJson(json, "bench.json", errors);
    if (!tpl) {
        state.SkipWithError(errors.empty() ? "template refused" : errors.front().c_str());
        return;
    }
    Scene scene;
    for (auto _ : state) {
        GameObject* go = tpl->Instantiate(scene);
        state.PauseTiming();
        scene.DestroyImmediate(go);
        state.ResumeTiming();
    }
    state.counters["objects"] = count;
}
BENCHMARK(BM_Instantiate200ObjectTemplate)
    ->ArgName("components")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
