/*
 * Assembles a small jointed character from plain objects, with no asset files. BuildCharacterRig
 * makes the inactive root and its animator first, then the skeleton, the hips and the two legs,
 * because each leg's joint needs the hips body to connect to. The controller is parsed from JSON
 * made in memory. The rig is returned still inactive, so the caller can add its own components
 * before calling Activate.
 */
#include "tests/game/characters/CharacterRig.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Json.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/SphereCollider.h"

namespace tipsy::test {

using engine::GameObject;
using engine::Vector3;

namespace {

// The one list serves both to declare the triggers and to reset them, so a trigger added here is
// covered by ResetTriggers as well.
const char* const Triggers[] = {"Idle",         "WalkTrigger1",     "WalkTrigger2",
                                "WalkTrigger3", "WalkTriggerSober", "Dance"};

std::shared_ptr<engine::AnimatorController> ParametersOnlyController() {
    engine::Json parameters = engine::Json::array({{{"name", "Speed"}, {"type", "Float"}, {"default", 0}},
                                                   {{"name", "IsSober"}, {"type", "Bool"}, {"default", false}}});
    for (const char* t : Triggers) parameters.push_back({{"name", t}, {"type", "Trigger"}});
    const engine::Json json = {
        {"parameters", parameters}, {"defaultState", "Stand"}, {"states", {{{"name", "Stand"}}}}};
    std::vector<std::string> errors;
    auto controller = engine::AnimatorController::FromJson(json, "test.controller.json", errors);
    // EXPECT is used because a fatal ASSERT only compiles in a function that returns void, and
    // this one returns the controller.
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    return controller;
}

GameObject* Child(GameObject* parent, const std::string& name, Vector3 localPosition) {
    GameObject* go = parent->scene()->CreateGameObject(name);
    // The position is set after the parent and is therefore measured from it, not from the scene's
    // origin.
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->setLocalPosition(localPosition);
    return go;
}

engine::Rigidbody* Body(GameObject* go, float mass) {
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->setMass(mass);
    body->setIsKinematic(true);
    return body;
}

engine::Rigidbody* Leg(GameObject* skeleton, const std::string& name, float x, engine::Rigidbody* hips,
                       engine::Collider*& foot) {
    GameObject* leg = Child(skeleton, name, {x, 0.5f, 0});
    auto* capsule = leg->AddComponent<engine::CapsuleCollider>();
    capsule->setRadius(0.1f);
    capsule->setHeight(0.8f);
    // Only the capsule is switched off. The foot's trigger below stays enabled, so feet can be
    // detected while the body still follows the animation.
    capsule->setEnabled(false);
    engine::Rigidbody* body = Body(leg, 4);
    auto* joint = leg->AddComponent<engine::CharacterJoint>();
    joint->ConnectedBody = hips;
    // The anchor is in the leg's own space: 0.5 + 0.4 puts it 0.9 above the root, at the top of
    // the capsule and inside the hips box, which spans 0.85 to 1.15.
    joint->Anchor = {0, 0.4f, 0};
    // The foot centre is at 0.5 - 0.35 = 0.15 above the root, and with a radius of 0.1 its lowest
    // point is at 0.05. The foot gets no rigidbody of its own, which keeps the ragdoll at three
    // bodies.
    GameObject* footObject = Child(leg, name + "Foot", {0, -0.35f, 0});
    auto* sphere = footObject->AddComponent<engine::SphereCollider>();
    sphere->setRadius(0.1f);
    sphere->setIsTrigger(true);
    foot = sphere;
    return body;
}

}  // namespace

void CharacterRig::ResetTriggers() const {
    // Only triggers are cleared; "Speed" and "IsSober" keep their values.
    for (const char* t : Triggers) Animator->ResetTrigger(t);
}

CharacterRig BuildCharacterRig(engine::Scene& scene, const std::string& name, Vector3 position) {
    CharacterRig rig;
    rig.Root = scene.CreateGameObject(name);
    rig.Root->SetActive(false);
    rig.Root->transform()->setPosition(position);
    rig.Animator = rig.Root->AddComponent<engine::Animator>();
    rig.Animator->Controller.Target = ParametersOnlyController();

    GameObject* skeleton = Child(rig.Root, "Skeleton", {});
    rig.Ragdoll = skeleton->AddComponent<Classes::Impl::Characters::CharacterRagdoll>();
    GameObject* hips = Child(skeleton, "Hips", {0, 1.0f, 0});
    auto* box = hips->AddComponent<engine::BoxCollider>();
    box->setSize({0.4f, 0.3f, 0.2f});
    box->setEnabled(false);
    rig.Hips = Body(hips, 10);
    rig.Ragdoll->ImpulseTarget = rig.Hips;
    rig.LeftLeg = Leg(skeleton, "LeftLeg", -0.15f, rig.Hips, rig.LeftFoot);
    rig.RightLeg = Leg(skeleton, "RightLeg", 0.15f, rig.Hips, rig.RightFoot);
    return rig;
}

}  // namespace tipsy::test
