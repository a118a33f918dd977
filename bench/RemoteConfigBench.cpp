// Remote tuning: one update pass (what each provider update triggers) over 50 registered containers, each
// with ten remote variables, served by the real providers: half the keys by the service's cached answer, the
// rest by the analytics texts. Then a large answer with many keys, as the service takes it in at start-up
// (from its cache) and on the main thread when a fetch delivers it, and refuses one over its key limit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/RemoteConfigService.h"
#include "framework/config/AnalyticsRemoteConfigProvider.h"
#include "framework/config/ServiceRemoteConfigProvider.h"
#include "framework/config/XConfig.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using namespace Classes::Core::Config;

class BenchTuned : public engine::Behaviour {
public:
    float Smooth = 0.2f, SpeedMoving = 1, SpeedIdle = 1, Radius = -1;
    std::int32_t MaxHealth = 3, Group = 0, MinLevel = 1;
    bool Outline = false, HighQuality = false;
    std::string Label = "default";

    static void Describe(engine::FieldTable<BenchTuned>& t) {
        XVar(t.Field("Smooth", &BenchTuned::Smooth), XVarAttribute("p_smooth"));
        XVar(t.Field("SpeedMoving", &BenchTuned::SpeedMoving), XVarAttribute("p_speed_mov"));
        XVar(t.Field("SpeedIdle", &BenchTuned::SpeedIdle), XVarAttribute("p_speed_idle"));
        XVar(t.Field("Radius", &BenchTuned::Radius), XVarAttribute("p_phys_crad"));
        XVar(t.Field("MaxHealth", &BenchTuned::MaxHealth), XVarAttribute("p_maxhealth"));
        XVar(t.Field("Group", &BenchTuned::Group), XVarAttribute("ab_group"));
        XVar(t.Field("MinLevel", &BenchTuned::MinLevel), XVarAttribute("rate_minlvl"));
        XVar(t.Field("Outline", &BenchTuned::Outline), XVarAttribute("p_outline"));
        XVar(t.Field("HighQuality", &BenchTuned::HighQuality), XVarAttribute("p_phys_hq"));
        XVar(t.Field("Label", &BenchTuned::Label), XVarAttribute("p_label"));
    }
};

void BM_RemoteConfigApply50Containers(benchmark::State& state) {
    engine::Time::Reset(true);
    auto dir = std::filesystem::temp_directory_path() / ("tipsy-bench-remote-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    engine::DataDirectory::SetOverride(dir);
    std::ofstream(dir / "service.json")
        << R"({"p_smooth": 0.35, "p_speed_mov": 1.2, "p_maxhealth": 4, "p_outline": true, "p_label": "svc"})";
    std::ofstream(dir / "analytics.json") << R"({"p_speed_idle": "0.9", "p_phys_crad": "0.4", "ab_group": "1",
        "rate_minlvl": "3", "p_phys_hq": " TRUE ", "p_smooth": "0.3"})";
    {
        engine::Scene scene;
        engine::Scene::SetActive(&scene);
        XConfig* x = XConfig::Instance();
        engine::RemoteConfigService::Options service, analytics;
        service.CacheFile = dir / "service.json";
        analytics.DefaultsFile = dir / "analytics.json";
        x->SetServiceProvider(std::make_shared<ServiceRemoteConfigProvider>(service));
        x->SetAnalyticsProvider(std::make_shared<AnalyticsRemoteConfigProvider>(analytics));
        for (int i = 0; i < 50; ++i)
            x->AddRemoteVarContainer(scene.CreateGameObject("Tuned")->AddComponent<BenchTuned>());

        for (auto _ : state) {
            for (const auto& c : x->RemoteVarContainers()) x->UpdateAllRemoteVarFields(c);
            benchmark::ClobberMemory();
        }
        state.counters["containers"] = static_cast<double>(x->RemoteVarContainers().size());
        state.counters["variables"] = static_cast<double>(x->RemoteVarContainers().size() * 10);
        engine::Scene::SetActive(nullptr);
    }
    engine::DataDirectory::SetOverride("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RemoteConfigApply50Containers)->Unit(benchmark::kMicrosecond);

std::string ManyKeysAnswer(std::int64_t keys) {
    std::string text = "{";
    for (std::int64_t i = 0; i < keys; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i % 1000) + ".5";
    return text + "}";
}

std::filesystem::path BenchDirectory() {
    auto dir = std::filesystem::temp_directory_path() / ("tipsy-bench-answer-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The key limit is raised to the answer's size, to show how the cost grows with it.
engine::RemoteConfigService::Options LargeAnswerOptions(const std::filesystem::path& dir, std::int64_t keys) {
    engine::RemoteConfigService::Options options;
    options.CacheFile = dir / "answer.json";
    options.MaxKeys = static_cast<std::size_t>(keys);
    options.Http.Timeout = std::chrono::minutes(5);
    return options;
}

// A start with a large cached answer: read, parsed and merged over the (empty) defaults.
void BM_RemoteConfigStartFromLargeCachedAnswer(benchmark::State& state) {
    auto dir = BenchDirectory();
    auto options = LargeAnswerOptions(dir, state.range(0));
    std::ofstream(options.CacheFile) << ManyKeysAnswer(state.range(0));
    for (auto _ : state) {
        engine::RemoteConfigService service(options);
        benchmark::DoNotOptimize(service.Find("k0"));
    }
    state.SetComplexityN(state.range(0));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RemoteConfigStartFromLargeCachedAnswer)
    ->RangeMultiplier(4)
    ->Range(2500, 160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Only DeliverCompleted is timed: the part of a fetch that runs on the main thread, between two frames.
void BM_RemoteConfigDeliverLargeAnswer(benchmark::State& state) {
    auto dir = BenchDirectory();
    tipsy::test::LocalHttpServer server;
    server.Respond(200, ManyKeysAnswer(state.range(0)));
    auto options = LargeAnswerOptions(dir, state.range(0));
    options.Url = server.Url();
    engine::RemoteConfigService service(options);
    for (auto _ : state) {
        state.PauseTiming();
        service.Fetch();
        service.WaitForFetch(std::chrono::minutes(5));
        state.ResumeTiming();
        service.DeliverCompleted();
    }
    state.SetComplexityN(state.range(0));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RemoteConfigDeliverLargeAnswer)
    ->RangeMultiplier(4)
    ->Range(2500, 160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// With the service's own key limit, an answer of 150,000 keys is refused as soon as the limit is passed.
void BM_RemoteConfigRefuseOversizedCachedAnswer(benchmark::State& state) {
    auto dir = BenchDirectory();
    engine::RemoteConfigService::Options options;
    options.CacheFile = dir / "answer.json";
    std::ofstream(options.CacheFile) << ManyKeysAnswer(150000);
    engine::Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        engine::RemoteConfigService service(options);
        benchmark::DoNotOptimize(service.HasValues());
    }
    engine::Log::SetConsoleEnabled(true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RemoteConfigRefuseOversizedCachedAnswer)->Unit(benchmark::kMillisecond);

// The same keys parsed into the JSON type that keeps the written order (content files), whose key look-up
// is linear: the cost a large answer had before it was parsed sorted.
template <class J>
void BM_JsonParseManyKeys(benchmark::State& state) {
    const std::string text = ManyKeysAnswer(state.range(0));
    for (auto _ : state) {
        J json;
        engine::JsonError error;
        benchmark::DoNotOptimize(engine::ParseJson(text, json, error));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_JsonParseManyKeys<engine::Json>)
    ->RangeMultiplier(2)
    ->Range(2500, 20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_JsonParseManyKeys<engine::SortedJson>)
    ->RangeMultiplier(2)
    ->Range(2500, 20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

TIPSY_COMPONENT(BenchTuned);
