// Runs a scene's tweens (main thread): one per scene, made on first use, hooked in after Update and gone with
// the scene. Tweens made while it updates start on the next update; any tween may be killed from a callback.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Object;
namespace detail {
class TweenCore;
}

class TweenManager {
public:
    // The manager of `scene`, made and hooked in on first use.
    static TweenManager& For(Scene& scene);
    // The manager of `scene` if it has one.
    static TweenManager* Find(const Scene& scene);
    // Hands a new top-level tween to the manager of `scene` (null: the active scene). Without a live scene
    // the tween is dropped with an error line and the result is empty.
    static std::weak_ptr<detail::TweenCore> Launch(std::shared_ptr<detail::TweenCore> tween, Scene* scene,
                                                   const char* operation);
    // All managers alive, for queries over every scene.
    static const std::vector<TweenManager*>& All();

    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // One frame: every playing top-level tween moves by the frame's scaled or unscaled time. Called by the
    // scene hook.
    void Update();

    // Top-level tweens and sequences alive (a sequence counts once, with whatever it holds).
    int ActiveCount() const;
    // Kills the top-level tweens whose target is `target` (complete: jumping to their ends first); returns
    // how many.
    int KillTweensOf(const Object* target, bool complete = false);
    bool IsTweening(const Object* target) const;
    int KillAll(bool complete = false);
    Scene& scene() const { return *owner; }

private:
    explicit TweenManager(Scene& scene);
    std::vector<std::shared_ptr<detail::TweenCore>> Alive() const;

    Scene* owner;
    std::vector<std::shared_ptr<detail::TweenCore>> running;
    std::vector<std::shared_ptr<detail::TweenCore>> added;  // wait for the next update
};

}  // namespace engine
