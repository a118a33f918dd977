// What the player and the passers-by share: the walk parameter of their animation state machine (they walk
// by root motion, so "Speed" decides whether the walk plays) and the way to their ragdoll.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace Classes::Impl::Characters {

class CharacterRagdoll;

class Character : public engine::Behaviour {
public:
    bool IsMovable = true;              // whether the walk parameter is driven at all
    float ForwardMovementSpeed = 0.4f;  // the "Speed" value while walking
    bool IsMovingForward = false;

    static void Describe(engine::FieldTable<Character>& t);

    // The animation state machine on the character's own object, looked up on first use.
    engine::Animator* AnimationStateMachine();
    // The first ragdoll on the object or its active children, looked up on first use and again when the
    // one found has been switched off with its body while another is shown.
    CharacterRagdoll* Ragdoll();

    // Writes "Speed" and fires "Idle" when the walk stops during play.
    virtual void UpdateForwardMovement();

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    // The animation state machine's id of the float parameter "Speed".
    static int ForwardMovementSpeedAnimatorProperty();

    float prevSpeed = 0;  // the "Speed" written in the previous frame

private:
    engine::Ref<engine::Animator> animationStateMachine;
    engine::Ref<CharacterRagdoll> ragdoll;
};

}  // namespace Classes::Impl::Characters
