// The level viewer's scene for the benchmarks that play a level in it.
#pragma once

#include <benchmark/benchmark.h>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "game/levels/viewer/LevelViewer.h"
#include "tests/support/GameContent.h"

namespace tipsy::bench {

// scenes/levels.json loaded into `scene` (made the active one) with level `level` chosen; null, and the
// benchmark skipped with the reason, when it does not load.
inline Classes::Impl::Levels::LevelViewer* LoadLevelViewer(benchmark::State& state, engine::Scene& scene,
                                                          int level) {
    tipsy::test::UseGameContent();
    engine::Scene::SetActive(&scene);
    auto* viewer = engine::LoadScene("scenes/levels.json", scene)
                       ? scene.FindObjectOfType<Classes::Impl::Levels::LevelViewer>()
                       : nullptr;
    if (!viewer) {
        state.SkipWithError("scenes/levels.json does not load");
        return nullptr;
    }
    viewer->LevelNumber = level;
    return viewer;
}

}  // namespace tipsy::bench
