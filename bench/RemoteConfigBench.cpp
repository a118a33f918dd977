// Remote tuning: one update pass (what each provider update triggers) over 50 registered containers, each
// with ten remote variables, served by the real providers: half the keys by the service's cached answer, the
// rest by the analytics texts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DataDirectory.h"
#include "framework/config/AnalyticsRemoteConfigProvider.h"
#include "framework/config/ServiceRemoteConfigProvider.h"
#include "framework/config/XConfig.h"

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

}  // namespace

TIPSY_COMPONENT(BenchTuned);
