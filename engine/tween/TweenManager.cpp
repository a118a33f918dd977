#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

namespace engine {
namespace {

std::vector<TweenManager*>& Registry() {
    // Never destroyed: a scene that outlives static destruction (a fallback scene) still unregisters safely.
    static auto* managers = new std::vector<TweenManager*>();
    return *managers;
}

}  // namespace

TweenManager::TweenManager(Scene& scene) : owner(&scene) {
    Registry().push_back(this);
}

TweenManager::~TweenManager() {
    std::erase(Registry(), this);
}

const std::vector<TweenManager*>& TweenManager::All() {
    return Registry();
}

TweenManager* TweenManager::Find(const Scene& scene) {
    for (TweenManager* m : Registry())
        if (m->owner == &scene) return m;
    return nullptr;
}

TweenManager& TweenManager::For(Scene& scene) {
    if (TweenManager* m = Find(scene)) return *m;
    // The scene's hook owns the manager, so the manager (and every tween) goes when the scene does.
    std::shared_ptr<TweenManager> m(new TweenManager(scene));
    scene.AddHook(ScenePhase::AfterUpdate, [m] { m->Update(); });
    return *m;
}

std::weak_ptr<detail::TweenCore> TweenManager::Launch(std::shared_ptr<detail::TweenCore> tween, Scene* scene,
                                                      const char* operation) {
    if (!scene) scene = Scene::Active();
    if (!scene || !scene->RunsLifecycle()) {
        Log::Error(std::string(operation) + ": no live scene to run the tween in; no tween made");
        return {};
    }
    std::weak_ptr<detail::TweenCore> handle = tween;
    For(*scene).added.push_back(std::move(tween));
    return handle;
}

void TweenManager::Update() {
    for (auto& t : added)
        if (!t->Killed && !t->Nested) running.push_back(std::move(t));
    added.clear();

    const double dt = Time::deltaTime();
    const double unscaledDt = Time::unscaledDeltaTime();
    // Callbacks may add tweens (they go to `added`) and kill any; nothing leaves `running` during the walk.
    const size_t count = running.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenCore* t = running[i].get();
        if (t->Killed || t->Nested) continue;
        if (!t->TargetAlive()) {
            t->KillSilently();
            continue;
        }
        if (t->Paused || t->Complete) continue;
        // A callback that throws is logged and ends its tween; the others go on.
        if (!Guarded(nullptr, "A tween's callback", [&] { t->Advance(t->Unscaled ? unscaledDt : dt); })) {
            t->KillSilently();
            continue;
        }
        if (t->Complete && t->AutoKill) t->Kill(false);
    }
    std::erase_if(running,
                  [](const std::shared_ptr<detail::TweenCore>& t) { return t->Killed || t->Nested; });
}

std::vector<std::shared_ptr<detail::TweenCore>> TweenManager::Alive() const {
    std::vector<std::shared_ptr<detail::TweenCore>> out;
    for (const auto* list : {&running, &added})
        for (const auto& t : *list)
            if (!t->Killed && !t->Nested) out.push_back(t);
    return out;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const auto* list : {&running, &added})
        for (const auto& t : *list)
            if (!t->Killed && !t->Nested) ++n;
    return n;
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // A snapshot: completions may start or kill other tweens.
    for (const auto& t : Alive()) {
        if (t->Killed || t->Target != target) continue;
        // A dead target's address may have been reused by the object asked about.
        if (!t->TargetAlive()) {
            t->KillSilently();
            continue;
        }
        t->Kill(complete);
        ++n;
    }
    return n;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const auto* list : {&running, &added})
        for (const auto& t : *list)
            if (!t->Killed && !t->Nested && t->Target == target && t->TargetAlive()) return true;
    return false;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    for (const auto& t : Alive()) {
        if (t->Killed) continue;
        t->Kill(complete);
        ++n;
    }
    return n;
}

}  // namespace engine
