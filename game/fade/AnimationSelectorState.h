// A behaviour on an animator state that picks one of several variants of the state's animation: on entering,
// it sets an integer parameter to a random index in [MinIndex, MaxIndex).
#pragma once

#include <string>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/FieldTable.h"

namespace Classes::Impl::Fade {

class AnimationSelectorState : public engine::StateMachineBehaviour {
public:
    std::string ParameterName;
    int MinIndex = 1;
    int MaxIndex = 3;  // excluded

    static void Describe(engine::FieldTable<AnimationSelectorState>& t);
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
};

}  // namespace Classes::Impl::Fade
