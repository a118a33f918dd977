// The physics components' field tables: what templates may write for them, the errors for what they may
// not, and copies made by Instantiate that keep every setting and work in the world at once.
#include <gtest/gtest.h>

#include "engine/core/FieldTable.h"
#include "engine/physics/CharacterJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using tipsy::test::PhysicsTest;

namespace {

class PhysicsFieldsTest : public PhysicsTest {
protected:
    // Loads a component's fields from JSON as a template would; returns the errors.
    template <class T>
    std::vector<std::string> Load(T* component, const char* json) {
        LoadContext ctx("crate.json");
        LoadFields(*component->type().Fields, static_cast<Component*>(component), Json::parse(json), ctx,
                   component->type().Name.c_str());
        ctx.ResolveAll();
        return ctx.Errors();
    }

    Scene store{Scene::Kind::PrototypeStore};
};

TEST_F(PhysicsFieldsTest, TemplatesSetColliderAndBodyFields) {
    GameObject* proto = store.CreateStaged("Crate");
    auto* box = proto->AddComponent<BoxCollider>();
    EXPECT_TRUE(Load(box, R"({"size": [6, 2, 6], "isTrigger": false, "center": [0, 1, 0]})").empty());
    EXPECT_EQ(box->size(), Vector3(6, 2, 6));
    EXPECT_EQ(box->center(), Vector3(0, 1, 0));
    auto* capsule = proto->AddComponent<CapsuleCollider>();
    EXPECT_TRUE(
        Load(capsule, R"({"radius": 0.3, "height": 1.8, "direction": 2, "isTrigger": true})").empty());
    EXPECT_EQ(capsule->GetGeometry().Direction, 2);
    EXPECT_TRUE(capsule->isTrigger());
    auto* rb = proto->AddComponent<Rigidbody>();
    EXPECT_TRUE(Load(rb, R"({"mass": 3, "isKinematic": true, "useGravity": false, "drag": 0.5,
                             "constraints": ["FreezeRotationX", "FreezeRotationZ"],
                             "collisionDetectionMode": "Continuous", "maxDepenetrationVelocity": 2})")
                    .empty());
    EXPECT_EQ(rb->mass(), 3.0f);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->constraints(),
              RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    EXPECT_EQ(rb->maxDepenetrationVelocity(), 2.0f);
    // Flags save as names, the largest group first.
    rb->setConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    EXPECT_EQ(SaveFields(*rb->type().Fields, static_cast<Component*>(rb), {})["constraints"],
              Json::parse(R"(["FreezeRotation", "FreezePositionY"])"));

    EXPECT_EQ(
        Load(rb, R"({"constraints": ["FreezeRotationX", "Freeze"], "mass": "heavy", "isKinematik": true})"),
        (std::vector<std::string>{
            "crate.json: /constraints/1: expected one of FreezePositionX, FreezePositionY, FreezePositionZ, "
            "FreezeRotationX, FreezeRotationY, FreezeRotationZ, FreezePosition, FreezeRotation, FreezeAll, "
            "got string \"Freeze\"",
            "crate.json: /mass: expected a number, got string \"heavy\"",
            "crate.json: /isKinematik: unknown field of Rigidbody; expected one of: mass, drag, angularDrag, "
            "useGravity, isKinematic, constraints, collisionDetectionMode, maxDepenetrationVelocity"}));
}

TEST_F(PhysicsFieldsTest, AnInstantiatedCopyKeepsItsSettingsAndJoinsTheWorld) {
    GameObject* proto = store.CreateStaged("Ramp");
    proto->transform()->setPosition({0, 2, 0});
    auto* box = proto->AddComponent<BoxCollider>();
    box->setSize({4, 1, 4});
    GameObject* sensor = store.CreateStaged("Sensor", proto->transform());
    auto* trigger = sensor->AddComponent<SphereCollider>();
    trigger->setRadius(3);
    trigger->setIsTrigger(true);
    auto* rb = proto->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    rb->setMass(7);
    auto* joint = proto->AddComponent<CharacterJoint>();
    joint->Swing1Limit = 12;
    joint->ConnectedBody = rb;

    GameObject* copy = scene.Instantiate(proto);
    auto* copyRb = copy->GetComponent<Rigidbody>();
    EXPECT_TRUE(copyRb->isKinematic());
    EXPECT_EQ(copyRb->mass(), 7.0f);
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size(), Vector3(4, 1, 4));
    auto* copyTrigger = copy->transform()->GetChild(0)->gameObject()->GetComponent<SphereCollider>();
    EXPECT_TRUE(copyTrigger->isTrigger());
    EXPECT_EQ(copyTrigger->radius(), 3.0f);
    EXPECT_EQ(copy->GetComponent<CharacterJoint>()->Swing1Limit, 12.0f);
    EXPECT_EQ(copy->GetComponent<CharacterJoint>()->ConnectedBody.get(), copyRb);  // remapped to the copy

    // A direction no capsule has is named when the copy comes alive, and the capsule stands upright.
    auto* post = store.CreateStaged("Post")->AddComponent<CapsuleCollider>();
    EXPECT_TRUE(Load(post, R"({"direction": 7})").empty());
    GameObject* livePost = scene.Instantiate(post->gameObject());
    EXPECT_TRUE(log.Contains("CapsuleCollider on \"Post(Clone)\": direction 7 is not 0 (X), 1 (Y) or 2 (Z)"));
    EXPECT_EQ(livePost->GetComponent<CapsuleCollider>()->direction(), 1);
    livePost->SetActive(false);

    // The prototype is not in any world; the copy is, and a ray finds it.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 100, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject(), copy);
    EXPECT_EQ(hit.Rigidbody, copyRb);
    EXPECT_EQ(World()->ColliderCount(), 2);
    // A joint whose connected body is its own is refused with a message, not simulated.
    Steps(1);
    EXPECT_TRUE(log.Contains("CharacterJoint on \"Ramp(Clone)\" is connected to its own body"));
    EXPECT_EQ(World()->JointCount(), 0);
}

}  // namespace
