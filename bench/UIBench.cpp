// One UI frame with 300 elements (layout, draw-list building and a hit test), and a row of cells that a
// layout group arranges.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

// The 300 elements are 30 panels with nine items each: 30 + 30 * 9. The canvas object is not in
// that count.
void BM_UIFrame300Elements(benchmark::State& state) {
    Time::Reset(true);
    Scene scene;
    // Set through the class rather than the scene, so a new scene does not choose it; ProgressRow
    // sets it for itself too.
    Canvas::SetScreenSize({540, 960});
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    for (int i = 0; i < 30; ++i) {
        GameObject* panel = scene.CreateGameObject("Panel", canvas->transform());
        auto* rt = panel->AddComponent<RectTransform>();
        // A grid of five columns and six rows: x runs from -400 to 400, y from -800 to 700. Panel
        // 7 is in column 2, row 1, at (0, -500).
        rt->setAnchoredPosition({float(i % 5) * 200 - 400, float(i / 5) * 300 - 800});
        rt->sizeDelta = {180, 280};
        panel->AddComponent<Image>()->cornerRadius = 24;
        for (int k = 0; k < 9; ++k) {
            GameObject* item = scene.CreateGameObject("Item", panel->transform());
            auto* irt = item->AddComponent<RectTransform>();
            // Steps of 28 under a height of 24 leave gaps of 4; the nine items sit at -120 to 104.
            irt->setAnchoredPosition({0, float(k) * 28 - 120});
            irt->sizeDelta = {160, 24};
            // Items 0, 3 and 6 are texts ("Level 1", "Level 4", "Level 7"), so the scene has 90
            // texts and 180 item images.
            if (k % 3 == 0)
                item->AddComponent<Text>()->text = "Level " + std::string(1, char('1' + k));
            else
                item->AddComponent<Image>()->fillAmount = 0.5f;
        }
    }
    UIDrawList list;
    for (auto _ : state) {
        UISystem::BuildDrawList(scene, list);
        // The point is the middle of the 540x960 screen. DoNotOptimize keeps the otherwise unused
        // result alive.
        benchmark::DoNotOptimize(UISystem::Raycast(scene, {270, 480}));
    }
    state.counters["commands"] = static_cast<double>(list.Commands.size());
}
BENCHMARK(BM_UIFrame300Elements)->Unit(benchmark::kMicrosecond);

// A progress bar's row of 20 cells: the cells destroyed, copied again from their template and arranged by
// the row's layout group, then drawn. The second case only asks the row to arrange them again.
class ProgressRow {
public:
    ProgressRow() {
        Time::Reset(true);
        Canvas::SetScreenSize({540, 960});
        GameObject* canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        GameObject* row = scene.CreateGameObject("Row", canvas->transform());
        row->AddComponent<RectTransform>()->sizeDelta = {1000, 80};
        group = row->AddComponent<HorizontalLayoutGroup>();
        group->spacing = 6;
        group->childControlWidth = true;
        cell = scene.CreateGameObject("Cell", row->transform());
        cell->AddComponent<RectTransform>()->sizeDelta = {40, 60};
        cell->AddComponent<Image>()->cornerRadius = 12;
        cell->SetActive(false);
        // Must come last: Rebuild copies the cell and reads its parent, so both have to exist by
        // now.
        Rebuild();
    }
    void Rebuild() {
        // The pointers dangle after this loop, hence the clear. On the constructor's call the list
        // is still empty.
        for (GameObject* c : cells) scene.DestroyImmediate(c);
        cells.clear();
        for (int i = 0; i < 20; ++i) {
            // Passing the template's own parent puts each copy in the row, under the layout group.
            GameObject* copy = scene.Instantiate(cell, cell->transform()->parent());
            copy->SetActive(true);
            cells.push_back(copy);
        }
    }
    void Draw() { UISystem::BuildDrawList(scene, list); }

    Scene scene;
    HorizontalLayoutGroup* group = nullptr;
    GameObject* cell = nullptr;
    std::vector<GameObject*> cells;
    UIDrawList list;
};

// The constructor has already made 20 cells, so even the first pass destroys a full row before
// copying a new one.
void BM_UILayoutGroup20CellsRebuilt(benchmark::State& state) {
    ProgressRow row;
    for (auto _ : state) {
        row.Rebuild();
        row.Draw();
    }
    state.counters["commands"] = static_cast<double>(row.list.Commands.size());
}
BENCHMARK(BM_UILayoutGroup20CellsRebuilt)->Unit(benchmark::kMicrosecond);

void BM_UILayoutGroup20CellsArranged(benchmark::State& state) {
    ProgressRow row;
    for (auto _ : state) {
        row.group->SetDirty();
        row.Draw();
    }
}
BENCHMARK(BM_UILayoutGroup20CellsArranged)->Unit(benchmark::kMicrosecond);

// The baseline for the two cases above: nothing changes between draws, so what they take beyond
// this is the cost of rebuilding or arranging.
void BM_UILayoutGroup20CellsUnchanged(benchmark::State& state) {
    ProgressRow row;
    for (auto _ : state) row.Draw();
}
BENCHMARK(BM_UILayoutGroup20CellsUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
