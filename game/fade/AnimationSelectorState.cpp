/*
 * Picks a random variant index each time the state is entered and hands it to the animator as an
 * integer parameter.
 */
#include "game/fade/AnimationSelectorState.h"

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/core/Random.h"

namespace Classes::Impl::Fade {

void AnimationSelectorState::Describe(engine::FieldTable<AnimationSelectorState>& t) {
    t.Field("ParameterName", &AnimationSelectorState::ParameterName);
    t.Field("MinIndex", &AnimationSelectorState::MinIndex);
    t.Field("MaxIndex", &AnimationSelectorState::MaxIndex);
}

void AnimationSelectorState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    // The defaults 1 and 3 give 1 or 2, so a third variant needs MaxIndex 4. Earlier picks are not
    // remembered, and a variant may repeat.
    animator.SetInteger(ParameterName, engine::Random::Range(MinIndex, MaxIndex));
}

}  // namespace Classes::Impl::Fade

TIPSY_STATE_BEHAVIOUR(Classes::Impl::Fade::AnimationSelectorState);
