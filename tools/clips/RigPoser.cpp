/*
 * Builds a private rig and indexes its transforms by name; each pose is written through that index
 * as local transforms, and sole heights are read back from world positions, so a measurement
 * reflects the latest Pose.
 */
#include "tools/clips/RigPoser.h"

#include "engine/anim/HumanoidRig.h"

namespace tipsy::clips {

using namespace engine;

RigPoser::RigPoser() : scene(std::make_unique<Scene>(Scene::Kind::PrototypeStore)) {
    GameObject* root = scene->CreateGameObject("Walker");
    HumanoidRig::Build(*scene, root->transform());
    std::vector<Transform*> todo{root->transform()};
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        // The scene owns these transforms; of two objects sharing a name, the one visited later
        // would win.
        bones[t->gameObject()->name()] = t;
        for (Transform* c : t->Children()) todo.push_back(c);
    }
}

void RigPoser::Pose(const AnimationClip& clip, float t) {
    for (auto& b : HumanoidRig::Bones()) {
        Transform* bone = bones[b.Name];
        // Without this reset, a channel the clip doesn't key would keep its value from the
        // previous pose.
        bone->setLocalPosition(b.RestPosition);
        bone->setLocalRotation(Quaternion::identity());
        bone->setLocalScale(Vector3::one());
    }
    for (const BoneTrack& track : clip.Tracks) {
        auto it = bones.find(track.Bone);
        if (it == bones.end()) continue;
        if (track.HasPosition) it->second->setLocalPosition(track.SamplePosition(t));
        if (track.Rotation != BoneTrack::RotationKind::None)
            it->second->setLocalRotation(track.SampleRotation(t));
        if (track.HasScale) it->second->setLocalScale(track.SampleScale(t));
    }
}

float RigPoser::Sole(const char* foot) const {
    // At rest the sole lies on the floor; the ankle (the Foot bone) is that far above it.
    float ankleAtRest = 0;
    for (const char* b = foot; b; b = HumanoidRig::Find(b)->Parent)
        ankleAtRest += HumanoidRig::Find(b)->RestPosition.y;
    // If the rest heights add up to 0.1, an ankle posed at 0.15 gives 0.05.
    return bones.find(foot)->second->position().y - ankleAtRest;
}

}  // namespace tipsy::clips
