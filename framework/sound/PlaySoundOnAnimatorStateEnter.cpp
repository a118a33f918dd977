/*
 * Passes a state's entry on to the shared SoundController, which handles the delay and the choice
 * of source.
 */
#include "framework/sound/PlaySoundOnAnimatorStateEnter.h"

#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "framework/sound/SoundController.h"

namespace Classes::Core::Sound {

void PlaySoundOnAnimatorStateEnter::Describe(engine::FieldTable<PlaySoundOnAnimatorStateEnter>& t) {
    t.Field("Sound", &PlaySoundOnAnimatorStateEnter::Sound);
}

void PlaySoundOnAnimatorStateEnter::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    // A record without a clip plays nothing; the controller only logs it.
    SoundController::Instance()->Play(Sound);
}

}  // namespace Classes::Core::Sound

TIPSY_STATE_BEHAVIOUR(Classes::Core::Sound::PlaySoundOnAnimatorStateEnter);
