// A tiny character built in code for the character tests: a root with an animation state machine that only
// holds the parameters (so a trigger stays set until the code under test resets it), a skeleton with a
// ragdoll of three bodies (hips, two legs jointed to them) and a small trigger collider on each foot.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/CharacterRagdoll.h"

namespace tipsy::test {

struct CharacterRig {
    engine::GameObject* Root = nullptr;  // inactive until Activate: fields can be set before the wake-up
    engine::Animator* Animator = nullptr;
    Classes::Impl::Characters::CharacterRagdoll* Ragdoll = nullptr;
    engine::Rigidbody* Hips = nullptr;
    engine::Rigidbody* LeftLeg = nullptr;
    engine::Rigidbody* RightLeg = nullptr;
    engine::Collider* LeftFoot = nullptr;
    engine::Collider* RightFoot = nullptr;

    void Activate() const { Root->SetActive(true); }
    // Whether the trigger or bool parameter is set.
    bool Is(const std::string& parameter) const { return Animator->GetBool(parameter); }
    void ResetTriggers() const;
};

// The root stands at `position` (its feet 0.05 above it); the bodies start kinematic with their colliders
// off, as a ragdoll that follows the animation.
CharacterRig BuildCharacterRig(engine::Scene& scene, const std::string& name, engine::Vector3 position);

}  // namespace tipsy::test
