// Base of the behaviours attached to animator states: the animator calls them when their state is entered,
// on every update of the state, and when it is left. Each animator owns one instance per state it lists.
#pragma once

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    // Called from the animator's update (never from inside a transition's evaluation), on the main thread.
    // The animator's parameters may be read and set, and Play may be called; the animator's object must
    // not be destroyed at once (use the scene's deferred Destroy).
    // On entering: the first update of the state, or the start of a cross-fade into it.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/) {}
    // Every update while the state plays, cross-fades included, after time has advanced.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                               int /*layerIndex*/) {}
    // When the state is left: at the end of a cross-fade out of it, or at once for Play and zero-length
    // fades.
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/) {}
};

}  // namespace engine
