// The animation layer: one frame of 50 characters of the humanoid rig's bones each, walking with root
// motion from a steady velocity or from keyed root curves (a weave and a pace sampled twice per update), and
// the same crowd with every character cross-fading between two walks (two poses sampled and blended per
// bone).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Clips shaped like the committed walks: every rig bone turns on Hermite keys 1/16 of a cycle apart, and
// the Hips also move; the files live in a content folder of the benchmark's own.
class Crowd {
public:
    explicit Crowd(int characters, bool rootCurves = false)
        : dir(std::filesystem::temp_directory_path() / ("tipsy-bench-anim-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir / "animations");
        previousRoot = AssetDatabase::ContentRoot();
        AssetDatabase::SetContentRoot(dir);
        WriteWalk("animations/walk-a.json", 1.8f, 1.15f, 0, rootCurves);
        WriteWalk("animations/walk-b.json", 1.7f, 1.35f, 1, rootCurves);
        Write("animations/crowd.controller.json", R"({
          "parameters": [{"name": "Swap", "type": "Trigger"}],
          "states": [{"name": "A", "clip": "animations/walk-a.json"}, {"name": "B", "clip": "animations/walk-b.json"}],
          "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Swap"}], "duration": 0.5},
                          {"from": "B", "to": "A", "conditions": [{"parameter": "Swap"}], "duration": 0.5}]})");
        Time::Reset(true);
        Scene::SetActive(&scene);
        auto controller = AnimatorController::Load("animations/crowd.controller.json");
        for (int i = 0; i < characters; ++i) {
            GameObject* go = scene.CreateGameObject("Walker" + std::to_string(i));
            go->transform()->setPosition({static_cast<float>(i % 10) * 2, 0, static_cast<float>(i / 10) * 2});
            HumanoidRig::Build(scene, go->transform());
            auto* a = go->AddComponent<Animator>();
            a->Controller.Target = controller;
            a->ApplyRootMotion = true;
            a->Play("A", static_cast<float>(i) / static_cast<float>(characters));  // out of step
            animators.push_back(a);
        }
        scene.Step(1.0f / 60.0f);
    }
    ~Crowd() {
        scene.Clear();
        Scene::SetActive(nullptr);
        AssetDatabase::SetContentRoot(previousRoot);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    Scene scene;
    std::vector<Animator*> animators;

private:
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }
    void WriteWalk(const std::string& path, float length, float speed, int variant, bool rootCurves) {
        Json bones = Json::object();
        for (const HumanoidBone& b : HumanoidRig::Bones()) {
            Json keys = Json::array(), positions = Json::array();
            for (int k = 0; k <= 32; ++k) {
                float t = length * static_cast<float>(k) / 32.0f,
                      p = 6.2831853f * static_cast<float>(k % 32) / 16.0f;
                keys.push_back({t, 20 * std::sin(p + variant), 5 * std::cos(p), 4 * std::sin(p / 2)});
                positions.push_back(
                    {t, 0.02f * std::cos(p), b.RestPosition.y - 0.03f * std::sin(p) * std::sin(p), 0});
            }
            bones[b.Name]["rotation"] = {{"interpolation", "Hermite"}, {"keys", keys}};
            if (std::string(b.Name) == "Hips")
                bones[b.Name]["position"] = {{"interpolation", "Hermite"}, {"keys", positions}};
        }
        Json clip = {{"length", length}, {"loop", true}, {"bones", bones}};
        if (rootCurves) {
            Json weave = Json::array();
            for (int k = 0; k <= 32; ++k) {
                float t = length * static_cast<float>(k) / 32.0f,
                      u = 6.2831853f * static_cast<float>(k) / 32.0f;
                weave.push_back({t, 0.12f * std::sin(u), 0, speed * t + 0.02f * std::sin(4 * u)});
            }
            clip["root"]["position"] = {{"interpolation", "Hermite"}, {"keys", weave}};
        } else {
            clip["rootVelocity"] = {0, 0, speed};
        }
        Write(path, clip.dump());
    }

    std::filesystem::path dir, previousRoot;
};

// A frame of 50 walking characters: state machine, every bone sampled and written, root motion applied.
void BM_Animators50Walking(benchmark::State& state) {
    Crowd crowd(50);
    for (auto _ : state) crowd.scene.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 50);
    state.counters["bones"] = static_cast<double>(HumanoidRig::Bones().size());
}
BENCHMARK(BM_Animators50Walking)->Unit(benchmark::kMicrosecond);

// The same frame with the walks' root motion from keyed curves: a sideways weave and an uneven pace.
void BM_Animators50WalkingRootCurves(benchmark::State& state) {
    Crowd crowd(50, true);
    for (auto _ : state) crowd.scene.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_Animators50WalkingRootCurves)->Unit(benchmark::kMicrosecond);

// The same frame with all 50 in a cross-fade: a fresh fade starts as soon as the last one ends.
void BM_Animators50CrossFading(benchmark::State& state) {
    Crowd crowd(50);
    for (auto _ : state) {
        for (Animator* a : crowd.animators)
            if (!a->IsInTransition()) a->SetTrigger("Swap");
        crowd.scene.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_Animators50CrossFading)->Unit(benchmark::kMicrosecond);

}  // namespace
