// Drives the enabled animators of one scene from the scene's hooks: per frame after Update (Normal and
// UnscaledTime modes) and per fixed step before the physics step (AnimatePhysics). Created with the first
// animator of a scene and kept alive by that scene's hooks.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class Animator;
class Scene;

class AnimatorSystem {
public:
    // After Update, with tweens (order 0) done, so the clips have the last word on the bones they key.
    static constexpr int UpdateHookOrder = 100;
    // In the fixed step, before the physics step (order 0 and up), so kinematic bones follow this step's
    // pose.
    static constexpr int FixedStepHookOrder = -100;

    // The scene's system, created (and hooked in) on first use.
    static std::shared_ptr<AnimatorSystem> For(Scene& scene);

    void Add(Animator* animator);
    void Remove(Animator* animator);
    size_t Count() const;

private:
    void Run(bool fixedStep);

    std::vector<Animator*> members;  // null slots are left by removals during a walk
    bool walking = false;
    bool holes = false;
};

}  // namespace engine
