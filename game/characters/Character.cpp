/*
 * Passes the walking speed to the animator every frame while the character is movable, and fires
 * "Idle" when he comes to a stop during gameplay. prevSpeed carries the speed from one frame to
 * the next, which is how a stop is told from standing still.
 */
#include "game/characters/Character.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "game/characters/CharacterRagdoll.h"
#include "game/characters/PlayerHost.h"

namespace Classes::Impl::Characters {

void Character::Describe(engine::FieldTable<Character>& t) {
    t.Field("IsMovable", &Character::IsMovable);
    t.Field("ForwardMovementSpeed", &Character::ForwardMovementSpeed);
    t.Field("IsMovingForward", &Character::IsMovingForward);
}

int Character::ForwardMovementSpeedAnimatorProperty() {
    static const int id = engine::Animator::StringToHash("Speed");
    return id;
}

engine::Animator* Character::AnimationStateMachine() {
    if (!animationStateMachine) animationStateMachine = GetComponent<engine::Animator>();
    return animationStateMachine.get();
}

// A body that was switched off (the player's other body model was chosen) gives way to the one now shown.
CharacterRagdoll* Character::Ragdoll() {
    // When this object is itself inactive, so is everything below it; the second test then keeps
    // the known ragdoll instead of searching for another. It is also kept when the search finds
    // nothing.
    if (!ragdoll || (!ragdoll->gameObject()->activeInHierarchy() && gameObject()->activeInHierarchy())) {
        if (CharacterRagdoll* shown = GetComponentInChildren<CharacterRagdoll>()) ragdoll = shown;
    }
    return ragdoll.get();
}

void Character::UpdateForwardMovement() {
    if (!IsMovable) {
        // Forgets the earlier speed, so becoming movable again while standing does not count as a
        // stop.
        prevSpeed = 0;
        return;
    }
    const float speed = IsMovingForward ? ForwardMovementSpeed : 0.0f;
    engine::Animator* animator = AnimationStateMachine();
    if (animator) animator->SetFloat(ForwardMovementSpeedAnimatorProperty(), speed);
    // Going from 3 to 0 fires the trigger once: in the next frame prevSpeed is already 0.
    if (animator && engine::Mathf::Approximately(speed, 0.0f) && prevSpeed > 0 &&
        PlayerHost::CallCurrentState() == GameState::Gameplay)
        animator->SetTrigger("Idle");
    prevSpeed = speed;
}

void Character::Awake() {
    prevSpeed = 0;
}

void Character::Start() {}

void Character::Update() {
    UpdateForwardMovement();
}

}  // namespace Classes::Impl::Characters

TIPSY_COMPONENT(Classes::Impl::Characters::Character);
