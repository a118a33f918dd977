// Cost of the settings store: a committed (synced) write and a read, on a store in the system temp directory.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/platform/SettingsStore.h"

namespace {

// A store file of its own, removed with its log files when the benchmark ends.
class BenchStore {
public:
    BenchStore()
        : dir(std::filesystem::temp_directory_path() / ("tipsy-bench-" + std::to_string(getpid()))),
          store((std::filesystem::create_directories(dir), dir / "settings.db")) {}
    ~BenchStore() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    engine::SettingsStore& Store() { return store; }

private:
    std::filesystem::path dir;
    engine::SettingsStore store;
};

void BM_SettingsSetInt(benchmark::State& state) {
    BenchStore bench;
    std::int32_t value = 0;
    for (auto _ : state) bench.Store().SetInt("CurrentLevel", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsSetInt);

void BM_SettingsSetIntInMemory(benchmark::State& state) {
    engine::SettingsStore store({});
    std::int32_t value = 0;
    for (auto _ : state) store.SetInt("CurrentLevel", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsSetIntInMemory);

void BM_SettingsGetInt(benchmark::State& state) {
    BenchStore bench;
    for (int i = 0; i < 100; ++i) bench.Store().SetInt("key" + std::to_string(i), i);
    bench.Store().SetInt("CurrentLevel", 7);
    for (auto _ : state) benchmark::DoNotOptimize(bench.Store().GetInt("CurrentLevel"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsGetInt);

}  // namespace
