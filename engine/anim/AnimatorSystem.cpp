#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

std::shared_ptr<AnimatorSystem> AnimatorSystem::For(Scene& scene) {
    // Weak entries: the scene's hooks own each system, so a destroyed scene's entry expires with it (and a
    // new scene at the same address gets a new system).
    static std::vector<std::pair<Scene*, std::weak_ptr<AnimatorSystem>>> systems;
    std::erase_if(systems, [](auto& e) { return e.second.expired(); });
    for (auto& [s, weak] : systems)
        if (s == &scene) return weak.lock();
    auto system = std::make_shared<AnimatorSystem>();
    scene.AddHook(
        ScenePhase::AfterUpdate, [system] { system->Run(false); }, UpdateHookOrder);
    scene.AddHook(
        ScenePhase::AfterFixedUpdate, [system] { system->Run(true); }, FixedStepHookOrder);
    systems.emplace_back(&scene, system);
    return system;
}

void AnimatorSystem::Add(Animator* animator) {
    if (std::find(members.begin(), members.end(), animator) == members.end()) members.push_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
    auto it = std::find(members.begin(), members.end(), animator);
    if (it == members.end()) return;
    if (walking) {
        *it = nullptr;
        holes = true;
    } else {
        members.erase(it);
    }
}

size_t AnimatorSystem::Count() const {
    return static_cast<size_t>(std::count_if(members.begin(), members.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::Run(bool fixedStep) {
    bool outer = !walking;
    walking = true;
    // By index: animators enabled during the walk are appended and run in this same pass.
    for (size_t i = 0; i < members.size(); ++i) {
        Animator* a = members[i];
        if (!a) continue;
        const bool physics = a->UpdateMode == AnimatorUpdateMode::AnimatePhysics;
        if (physics != fixedStep) continue;
        float dt = physics                                             ? Time::fixedDeltaTime()
                   : a->UpdateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                       : Time::deltaTime();
        a->Advance(dt);
    }
    if (outer) {
        walking = false;
        if (holes) std::erase(members, nullptr);
        holes = false;
    }
}

}  // namespace engine
