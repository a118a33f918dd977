// Attached to an animator state: plays its sound each time the state is entered (a footstep as a walk
// cycle starts, the dance jingle).
#pragma once

#include "engine/anim/StateMachineBehaviour.h"
#include "framework/sound/SoundData.h"

namespace Classes::Core::Sound {

class PlaySoundOnAnimatorStateEnter : public engine::StateMachineBehaviour {
public:
    SoundData Sound;

    static void Describe(engine::FieldTable<PlaySoundOnAnimatorStateEnter>& t);
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
};

}  // namespace Classes::Core::Sound
