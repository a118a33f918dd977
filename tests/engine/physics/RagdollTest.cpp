// A ragdoll of eleven capsule and sphere bones held by character joints: released from a standing pose it
// collapses and comes to rest on the floor in one piece; held kinematic it follows its animated bones.
#include <gtest/gtest.h>

#include "engine/physics/CharacterJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using tipsy::test::PhysicsTest;

namespace {

struct BoneSpec {
    const char* Name;
    const char* Parent;  // nullptr for the pelvis, the root bone
    Vector3 Position;    // world, standing; the bone's origin is its joint with the parent
    float Radius, Height;
    int Direction;
    Vector3 Center;  // of the collider, from the bone's origin
    float Mass;
    Vector3 Axis;
    float LowTwist, HighTwist, Swing1, Swing2;
};

// A 1.9 m figure standing with its feet on y = 0.
const BoneSpec kBones[] = {
    {"Pelvis", nullptr, {0, 1.0f, 0}, 0.15f, 0.4f, 0, {0, 0, 0}, 10, {1, 0, 0}, 0, 0, 0, 0},
    {"Spine", "Pelvis", {0, 1.1f, 0}, 0.15f, 0.5f, 1, {0, 0.25f, 0}, 10, {0, 1, 0}, -20, 20, 30, 30},
    {"Head", "Spine", {0, 1.65f, 0}, 0.12f, 0.24f, 1, {0, 0.12f, 0}, 4, {0, 1, 0}, -40, 40, 30, 30},
    {"UpperArmL",
     "Spine",
     {-0.28f, 1.55f, 0},
     0.06f,
     0.3f,
     1,
     {0, -0.15f, 0},
     2,
     {0, -1, 0},
     -30,
     30,
     70,
     70},
    {"LowerArmL",
     "UpperArmL",
     {-0.28f, 1.25f, 0},
     0.05f,
     0.28f,
     1,
     {0, -0.14f, 0},
     1.5f,
     {1, 0, 0},
     -110,
     0,
     0,
     10},
    {"UpperArmR", "Spine", {0.28f, 1.55f, 0}, 0.06f, 0.3f, 1, {0, -0.15f, 0}, 2, {0, -1, 0}, -30, 30, 70, 70},
    {"LowerArmR",
     "UpperArmR",
     {0.28f, 1.25f, 0},
     0.05f,
     0.28f,
     1,
     {0, -0.14f, 0},
     1.5f,
     {1, 0, 0},
     -110,
     0,
     0,
     10},
    {"ThighL", "Pelvis", {-0.1f, 0.95f, 0}, 0.08f, 0.45f, 1, {0, -0.22f, 0}, 5, {0, -1, 0}, -20, 20, 60, 30},
    {"ShinL", "ThighL", {-0.1f, 0.5f, 0}, 0.06f, 0.45f, 1, {0, -0.22f, 0}, 3, {1, 0, 0}, 0, 120, 0, 5},
    {"ThighR", "Pelvis", {0.1f, 0.95f, 0}, 0.08f, 0.45f, 1, {0, -0.22f, 0}, 5, {0, -1, 0}, -20, 20, 60, 30},
    {"ShinR", "ThighR", {0.1f, 0.5f, 0}, 0.06f, 0.45f, 1, {0, -0.22f, 0}, 3, {1, 0, 0}, 0, 120, 0, 5},
};

class RagdollTest : public PhysicsTest {
protected:
    // The bones nested like a skeleton under a character root; each bone a body with one collider and a
    // joint to its parent bone.
    void BuildRagdoll(bool kinematic) {
        root = Object("Character", {0, 0, 0});
        for (const BoneSpec& boneSpec : kBones) {
            Transform* parent = boneSpec.Parent
                                    ? scene.Find(std::string("Character/") + Path(boneSpec.Parent))->transform()
                                    : root->transform();
            GameObject* bone = Object(boneSpec.Name, boneSpec.Position, parent);
            Collider* collider = nullptr;
            if (std::string(boneSpec.Name) == "Head") {
                auto* sphere = bone->AddComponent<SphereCollider>();
                sphere->setRadius(boneSpec.Radius);
                collider = sphere;
            } else {
                auto* capsule = bone->AddComponent<CapsuleCollider>();
                capsule->setRadius(boneSpec.Radius);
                capsule->setHeight(boneSpec.Height);
                capsule->setDirection(boneSpec.Direction);
                collider = capsule;
            }
            collider->setCenter(boneSpec.Center);
            Rigidbody* rb = Body(bone, boneSpec.Mass, kinematic);
            rb->setMaxDepenetrationVelocity(3);
            bodies.push_back(rb);
            restLocal.push_back(bone->transform()->localPosition());
            if (!boneSpec.Parent) continue;
            auto* joint = bone->AddComponent<CharacterJoint>();
            joint->ConnectedBody = parent->gameObject()->GetComponent<Rigidbody>();
            joint->Axis = boneSpec.Axis;
            joint->SwingAxis = std::fabs(boneSpec.Axis.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
            joint->LowTwistLimit = boneSpec.LowTwist;
            joint->HighTwistLimit = boneSpec.HighTwist;
            joint->Swing1Limit = boneSpec.Swing1;
            joint->Swing2Limit = boneSpec.Swing2;
        }
    }

    static std::string Path(const std::string& bone) {
        for (const BoneSpec& boneSpec : kBones)
            if (bone == boneSpec.Name) return boneSpec.Parent ? Path(boneSpec.Parent) + "/" + bone : bone;
        return bone;
    }

    // Every bone lies above the floor, has stopped, and is still where its joint holds it on its parent.
    void ExpectAtRestInOnePiece() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            Rigidbody* rb = bodies[i];
            SCOPED_TRACE(rb->gameObject()->name());
            EXPECT_GT(rb->GetComponent<Collider>()->bounds().min().y, -0.03f);
            EXPECT_TRUE(rb->IsSleeping() ||
                        (rb->velocity().magnitude() < 0.05f && rb->angularVelocity().magnitude() < 0.2f))
                << "speed " << rb->velocity().magnitude() << ", spin " << rb->angularVelocity().magnitude();
            if (i > 0) {
                EXPECT_LT(Vector3::Distance(rb->transform()->localPosition(), restLocal[i]), 0.05f);
            }
        }
    }

    Rigidbody* Bone(const char* name) {
        for (Rigidbody* rb : bodies)
            if (rb->gameObject()->name() == name) return rb;
        return nullptr;
    }

    GameObject* root = nullptr;
    std::vector<Rigidbody*> bodies;
    std::vector<Vector3> restLocal;
};

TEST_F(RagdollTest, ReleasedFromAStandingPoseItComesToRestOnTheFloor) {
    Floor();
    BuildRagdoll(false);
    EXPECT_EQ(World()->JointCount(), 0);  // joints take effect with the first step
    Steps(1);
    EXPECT_EQ(World()->BodyCount(), 11);
    EXPECT_EQ(World()->JointCount(), 10);
    Bone("Spine")->AddForce({0, 0, 15}, ForceMode::Impulse);

    Seconds(1);
    EXPECT_LT(Bone("Head")->position().y, 1.2f);  // it is falling over, not standing
    Seconds(9);
    ExpectAtRestInOnePiece();
    EXPECT_LT(Bone("Pelvis")->position().y, 0.45f);
    EXPECT_LT(Bone("Head")->position().y, 0.45f);
    EXPECT_EQ(World()->AwakeBodyCount(), 0);
}

TEST_F(RagdollTest, HeldKinematicItFollowsItsBonesThenFallsWhenReleased) {
    Floor();
    BuildRagdoll(true);
    Seconds(1);
    EXPECT_NEAR(Bone("Head")->position().y, 1.65f, 1e-4f);  // gravity does not move kinematic bones

    // The character walks: its bones go with it, and so do their bodies.
    root->transform()->setPosition({0, 0, 2});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 5, 2}, 0.05f, Vector3::down(), hit));
    EXPECT_EQ(hit.gameObject()->name(), "Head");
    EXPECT_NEAR(hit.Point.y, 1.89f, 0.01f);

    // Released, as a character's ragdoll is on death, with a push on its central body.
    for (Rigidbody* rb : bodies) rb->setIsKinematic(false);
    Bone("Pelvis")->AddForce({0, 10, 40}, ForceMode::Impulse);
    Seconds(10);
    ExpectAtRestInOnePiece();
    EXPECT_GT(Bone("Pelvis")->position().z, 2.5f);
    EXPECT_LT(Bone("Head")->position().y, 0.45f);
}

}  // namespace

TEST_F(RagdollTest, WaitingWithItsCollidersOffItStartsFromWhereItsBonesWentWhenSwitchedOn) {
    Floor();
    BuildRagdoll(true);
    auto setColliders = [this](bool on) {
        for (Rigidbody* rb : bodies) rb->GetComponent<Collider>()->setEnabled(on);
    };
    setColliders(false);
    Steps(5);

    // The character walks and turns while its ragdoll waits: nothing can hit its bodies, which still
    // answer where their bones are.
    root->transform()->SetPositionAndRotation({3, 0, 2}, Quaternion::Euler(0, 90, 0));
    Steps(20);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({3, 5, 2}, 0.05f, Vector3::down(), hit));
    EXPECT_EQ(hit.gameObject()->name(), "Floor");
    EXPECT_LT(Vector3::Distance(Bone("Head")->worldCenterOfMass(), {3, 1.65f, 2}), 1e-3f);

    // Switched on: every body sets off from its bone, at rest, and the figure falls in one piece.
    setColliders(true);
    for (Rigidbody* rb : bodies) rb->setIsKinematic(false);
    Steps(1);
    EXPECT_NEAR(Bone("Head")->position().x, 3, 0.02f);
    EXPECT_NEAR(Bone("Head")->position().z, 2, 0.02f);
    EXPECT_LT(Bone("Head")->velocity().magnitude(), 0.5f);
    Bone("Pelvis")->AddForce({0, 10, 40}, ForceMode::Impulse);
    Seconds(10);
    ExpectAtRestInOnePiece();
    EXPECT_LT(Bone("Head")->position().y, 0.45f);
}
