// The physical body of a character's skeleton: its bones' rigid bodies follow the animation (kinematic, their
// colliders off) until the ragdoll is enabled, and then fall and tumble by themselves. Sits on the skeleton;
// the player on death and the passers-by when bumped switch it.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Rigidbody;
}

namespace Classes::Impl::Characters {

class Character;

class CharacterRagdoll : public engine::Behaviour {
public:
    // The central body that takes impulses and whose height is watched.
    engine::Ref<engine::Rigidbody> ImpulseTarget;
    float CustomMaxDepenetrationVelocity = -1;  // world units per second; given to every body when positive
    float RagdollMinYPosition = -7;             // world height below which the ragdoll is frozen

    static void Describe(engine::FieldTable<CharacterRagdoll>& t);

    // The nearest character on this object or its parents, looked up on first use.
    Characters::Character* Character();

    bool IsEnabled() const { return isEnabled; }
    void SetIsEnabled(bool value) { isEnabled = value; }

    // Every rigid body on this object and its children, inactive ones included, collected anew.
    std::vector<engine::Rigidbody*> Rigidbodies() const;

    // Simulating bodies have their colliders on and are dynamic; stopped ones are kinematic, at rest, with
    // their colliders off.
    void SetRagdollEnabled(bool ragdollEnabled);
    void EnableRagdoll(bool disableAnimation);
    // impulse.x pushes along the facing of this object, impulse.y upwards.
    void EnableRagdoll(engine::Vector2 impulse, bool disableAnimation);
    void DisableRagdoll(bool enableAnimation);

    void Update() override;

private:
    void SetAnimationEnabled(bool value);

    engine::Ref<Characters::Character> character;
    bool isEnabled = false;
};

}  // namespace Classes::Impl::Characters
