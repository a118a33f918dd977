#include "engine/anim/HumanoidRig.h"

#include <map>
#include <string>

#include "engine/core/Scene.h"

namespace engine {

const std::vector<HumanoidBone>& HumanoidRig::Bones() {
    // Joint heights at rest: hips 0.95, hip joints 0.91, knees 0.48, ankles 0.07, shoulders 1.43,
    // elbows 1.16, wrists 0.91, neck 1.52 (the head reaches 1.8).
    static const std::vector<HumanoidBone> bones = {
        {"Hips", nullptr, {0, HipsHeight, 0}},
        {"Spine", "Hips", {0, 0.12f, 0}},
        {"Head", "Spine", {0, 0.45f, 0}},
        {"UpperArm.L", "Spine", {-0.19f, 0.36f, 0}},
        {"LowerArm.L", "UpperArm.L", {0, -0.27f, 0}},
        {"Hand.L", "LowerArm.L", {0, -0.25f, 0}},
        {"UpperArm.R", "Spine", {0.19f, 0.36f, 0}},
        {"LowerArm.R", "UpperArm.R", {0, -0.27f, 0}},
        {"Hand.R", "LowerArm.R", {0, -0.25f, 0}},
        {"UpperLeg.L", "Hips", {-0.1f, -0.04f, 0}},
        {"LowerLeg.L", "UpperLeg.L", {0, -0.43f, 0}},
        {"Foot.L", "LowerLeg.L", {0, -0.41f, 0}},
        {"UpperLeg.R", "Hips", {0.1f, -0.04f, 0}},
        {"LowerLeg.R", "UpperLeg.R", {0, -0.43f, 0}},
        {"Foot.R", "LowerLeg.R", {0, -0.41f, 0}},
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
