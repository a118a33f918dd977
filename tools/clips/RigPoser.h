// Poses a humanoid rig of its own at a time of a clip, for measuring where the feet land: the clip tool
// uses it to keep the standing foot on the floor and to report each clip's feet.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Scene.h"

namespace tipsy::clips {

class RigPoser {
public:
    RigPoser();

    // The rest pose, then every keyed channel of the clip at time t.
    void Pose(const engine::AnimationClip& clip, float t);
    // Height of each sole above the floor (y = 0 under the root), left and right.
    float LeftSole() const { return Sole("Foot.L"); }
    float RightSole() const { return Sole("Foot.R"); }
    // Where each ankle is, in the character's frame.
    engine::Vector3 Ankle(bool left) const {
        return bones.find(left ? "Foot.L" : "Foot.R")->second->position();
    }

private:
    float Sole(const char* foot) const;

    std::unique_ptr<engine::Scene> scene;
    std::map<std::string, engine::Transform*, std::less<>> bones;
};

}  // namespace tipsy::clips
