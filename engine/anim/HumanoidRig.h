// The humanoid rig that the characters' models and clips share: seventeen bones named as clips key them, with
// their parents and rest placements for a figure about 1.8 units tall whose root sits between the feet on
// the floor, facing +Z. At rest every bone has no rotation, so clip rotations read as joint angles.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

class Scene;
class Transform;

struct HumanoidBone {
    const char* Name;
    const char* Parent;    // null: the character's root object
    Vector3 RestPosition;  // local to the parent, world units
};

class HumanoidRig {
public:
    static constexpr float Height = 1.8f;        // floor to the top of the head
    static constexpr float HipsHeight = 0.84f;   // the Hips bone above the root at rest
    static constexpr float LegLength = 0.70f;    // hip joint to ankle
    static constexpr float AnkleHeight = 0.08f;  // ankle above the sole at rest
    static constexpr float HeadHeight = 0.45f;   // chin to crown, a quarter of the height

    // Parents before children: Hips, Spine, Chest, Neck, Head, UpperArm.L, LowerArm.L, Hand.L, UpperArm.R,
    // LowerArm.R, Hand.R (the arms hang from the Chest), UpperLeg.L, LowerLeg.L, Foot.L, UpperLeg.R,
    // LowerLeg.R, Foot.R. ".L" is the character's left (-X at rest).
    static const std::vector<HumanoidBone>& Bones();
    static const HumanoidBone* Find(std::string_view name);
    // Creates the bone objects under root at their rest placement; returns the Hips.
    static Transform* Build(Scene& scene, Transform* root);
};

}  // namespace engine
