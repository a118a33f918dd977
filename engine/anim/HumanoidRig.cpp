#include "engine/anim/HumanoidRig.h"

#include <map>
#include <string>

#include "engine/core/Scene.h"

namespace engine {

const std::vector<HumanoidBone>& HumanoidRig::Bones() {
    // A toy figure four heads tall: the head is a quarter of the 1.8 height, the limbs are short. Joint
    // heights at rest: hips 0.84, hip joints 0.78, knees 0.42, ankles 0.08 (chunky shoes under them), spine
    // 0.94, chest 1.12, shoulders 1.25, elbows 1.02, wrists 0.81, neck 1.32, skull base 1.38 (the chin sits
    // at about 1.36 and the head reaches 1.8).
    static const std::vector<HumanoidBone> bones = {
        {"Hips", nullptr, {0, HipsHeight, 0}},
        {"Spine", "Hips", {0, 0.1f, 0}},
        {"Chest", "Spine", {0, 0.18f, 0}},
        {"Neck", "Chest", {0, 0.2f, 0}},
        {"Head", "Neck", {0, 0.06f, 0}},
        {"UpperArm.L", "Chest", {-0.2f, 0.13f, 0}},
        {"LowerArm.L", "UpperArm.L", {0, -0.23f, 0}},
        {"Hand.L", "LowerArm.L", {0, -0.21f, 0}},
        {"UpperArm.R", "Chest", {0.2f, 0.13f, 0}},
        {"LowerArm.R", "UpperArm.R", {0, -0.23f, 0}},
        {"Hand.R", "LowerArm.R", {0, -0.21f, 0}},
        {"UpperLeg.L", "Hips", {-0.1f, -0.06f, 0}},
        {"LowerLeg.L", "UpperLeg.L", {0, -0.36f, 0}},
        {"Foot.L", "LowerLeg.L", {0, -0.34f, 0}},
        {"UpperLeg.R", "Hips", {0.1f, -0.06f, 0}},
        {"LowerLeg.R", "UpperLeg.R", {0, -0.36f, 0}},
        {"Foot.R", "LowerLeg.R", {0, -0.34f, 0}},
    };
    return bones;
}

const HumanoidBone* HumanoidRig::Find(std::string_view name) {
    for (auto& b : Bones())
        if (name == b.Name) return &b;
    return nullptr;
}

Transform* HumanoidRig::Build(Scene& scene, Transform* root) {
    std::map<std::string, Transform*, std::less<>> made;
    for (auto& b : Bones()) {
        Transform* parent = b.Parent ? made.find(std::string_view(b.Parent))->second : root;
        GameObject* go = scene.CreateGameObject(b.Name, parent);
        go->transform()->setLocalPosition(b.RestPosition);
        made[b.Name] = go->transform();
    }
    return made["Hips"];
}

}  // namespace engine
