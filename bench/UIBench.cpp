// One UI frame with 300 elements: layout, draw-list building and a hit test.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

void BM_UIFrame300Elements(benchmark::State& state) {
    Time::Reset(true);
    Scene scene;
    Canvas::SetScreenSize({540, 960});
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    for (int i = 0; i < 30; ++i) {
        GameObject* panel = scene.CreateGameObject("Panel", canvas->transform());
        auto* rt = panel->AddComponent<RectTransform>();
        rt->anchoredPosition = {float(i % 5) * 200 - 400, float(i / 5) * 300 - 800};
        rt->sizeDelta = {180, 280};
        panel->AddComponent<Image>()->cornerRadius = 24;
        for (int k = 0; k < 9; ++k) {
            GameObject* item = scene.CreateGameObject("Item", panel->transform());
            auto* irt = item->AddComponent<RectTransform>();
            irt->anchoredPosition = {0, float(k) * 28 - 120};
            irt->sizeDelta = {160, 24};
            if (k % 3 == 0) item->AddComponent<Text>()->text = "Level " + std::string(1, char('1' + k));
            else item->AddComponent<Image>()->fillAmount = 0.5f;
        }
    }
    UIDrawList list;
    for (auto _ : state) {
        UISystem::BuildDrawList(scene, list);
        benchmark::DoNotOptimize(UISystem::Raycast(scene, {270, 480}));
    }
    state.counters["commands"] = static_cast<double>(list.Commands.size());
}
BENCHMARK(BM_UIFrame300Elements)->Unit(benchmark::kMicrosecond);

}  // namespace
