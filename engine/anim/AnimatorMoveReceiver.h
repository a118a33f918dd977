// Implemented by a component that takes the root motion of the Animator on its own object itself (for
// example to move through a rigid body): while one is present and enabled, the animator calls it after
// every update instead of moving the transform.
#pragma once

namespace engine {

class Animator;

class AnimatorMoveReceiver {
public:
    virtual ~AnimatorMoveReceiver() = default;
    // After the animator's update has posed the bones. deltaPosition and deltaRotation hold this update's
    // root motion; ApplyBuiltinRootMotion() applies it as the animator would.
    virtual void OnAnimatorMove(Animator& animator) = 0;
};

}  // namespace engine
