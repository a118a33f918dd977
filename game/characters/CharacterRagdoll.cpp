/*
 * Moves a skeleton between two states, driven by its animator or by physics, and keeps one flag
 * telling which. Enabling and disabling go through SetRagdollEnabled, which works on all the
 * bodies at once, while the animator is reached by way of the owning character and only when the
 * caller asks. Update can also stop the simulation, and then the animator is left as it was.
 */
#include "game/characters/CharacterRagdoll.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/Character.h"

namespace Classes::Impl::Characters {

void CharacterRagdoll::Describe(engine::FieldTable<CharacterRagdoll>& t) {
    t.Field("ImpulseTarget", &CharacterRagdoll::ImpulseTarget);
    t.Field("CustomMaxDepenetrationVelocity", &CharacterRagdoll::CustomMaxDepenetrationVelocity);
    t.Field("RagdollMinYPosition", &CharacterRagdoll::RagdollMinYPosition);
}

Character* CharacterRagdoll::Character() {
    // An empty reference, for instance after a failed search, is looked up again on the next call.
    if (!character) character = GetComponentInParent<Characters::Character>(true);
    return character.get();
}

std::vector<engine::Rigidbody*> CharacterRagdoll::Rigidbodies() const {
    return gameObject()->GetComponentsInChildren<engine::Rigidbody>(true);
}

void CharacterRagdoll::SetRagdollEnabled(bool ragdollEnabled) {
    isEnabled = ragdollEnabled;
    for (engine::Rigidbody* body : Rigidbodies()) {
        for (engine::Collider* c : body->gameObject()->GetComponents<engine::Collider>())
            c->setEnabled(ragdollEnabled);
        // At zero or below, as with the default -1, each body keeps its own limit.
        if (CustomMaxDepenetrationVelocity > 0)
            body->setMaxDepenetrationVelocity(CustomMaxDepenetrationVelocity);
        if (!ragdollEnabled) {
            body->setVelocity(engine::Vector3::zero());
            body->setAngularVelocity(engine::Vector3::zero());
        }
        body->setIsKinematic(!ragdollEnabled);
    }
}

void CharacterRagdoll::SetAnimationEnabled(bool value) {
    Characters::Character* owner = Character();
    engine::Animator* animator = owner ? owner->AnimationStateMachine() : nullptr;
    if (animator) animator->setEnabled(value);
}

void CharacterRagdoll::EnableRagdoll(bool disableAnimation) {
    if (disableAnimation) SetAnimationEnabled(false);
    SetRagdollEnabled(true);
}

void CharacterRagdoll::EnableRagdoll(engine::Vector2 impulse, bool disableAnimation) {
    // The bodies have to be dynamic before the push, since a kinematic body ignores forces.
    EnableRagdoll(disableAnimation);
    if (!ImpulseTarget) return;
    // With a forward of (0, 0, 1) an impulse of (3, 2) pushes (0, 2, 3); the forward's own y is
    // left out, so a tilt adds no lift.
    const engine::Vector3 f = transform()->forward();
    ImpulseTarget->AddForce({f.x * impulse.x, impulse.y, f.z * impulse.x}, engine::ForceMode::Impulse);
}

void CharacterRagdoll::DisableRagdoll(bool enableAnimation) {
    if (enableAnimation) SetAnimationEnabled(true);
    SetRagdollEnabled(false);
}

// A body that has sunk deep into the sea stops simulating.
void CharacterRagdoll::Update() {
    if (ImpulseTarget && ImpulseTarget->transform()->position().y < RagdollMinYPosition)
        SetRagdollEnabled(false);
}

}  // namespace Classes::Impl::Characters

TIPSY_COMPONENT(Classes::Impl::Characters::CharacterRagdoll);
