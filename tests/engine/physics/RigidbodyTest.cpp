// Bodies: force modes, gravity, frozen axes, kinematic following and pushing, compound bodies, and the
// changes the game makes while it runs (colliders on and off, kinematic and dynamic, objects on and off,
// teleports, a growing radius).
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using tipsy::test::PhysicsTest;

namespace {

class RigidbodyTest : public PhysicsTest {};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(RigidbodyTest, EachForceModeChangesVelocityAsItShould) {
    struct Case {
        ForceMode Mode;
        Vector3 Value;
        Vector3 AtOnce;     // velocity straight after the call
        Vector3 AfterStep;  // after one 0.02 s step
    };
    // A 2 kg body without gravity or drag.
    const Case cases[] = {
        {ForceMode::Impulse, {4, 0, -6}, {2, 0, -3}, {2, 0, -3}},
        {ForceMode::VelocityChange, {4, 0, -6}, {4, 0, -6}, {4, 0, -6}},
        {ForceMode::Force, {100, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        {ForceMode::Acceleration, {0, 50, 0}, {0, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        Rigidbody* rb = SphereBody("Ball", {0, 0, 0}, 0.5f, 2);
        rb->setUseGravity(false);
        rb->setAngularDrag(0);
        rb->AddForce(c.Value, c.Mode);
        ExpectNear(rb->velocity(), c.AtOnce, 1e-4f);
        Steps(1);
        ExpectNear(rb->velocity(), c.AfterStep, 1e-4f);
        // Forces act for one step only; the velocity then holds.
        Steps(1);
        ExpectNear(rb->velocity(), c.AfterStep, 1e-4f);
        scene.DestroyImmediate(rb->gameObject());
    }
}

TEST_F(RigidbodyTest, AnImpulseAwayFromTheCentreAlsoSpinsTheBody) {
    Rigidbody* rb = BoxBody("Plank", {0, 0, 0}, {2, 0.2f, 0.2f}, 4);
    rb->setUseGravity(false);
    rb->AddForceAtPosition({0, 0, 8}, {1, 0, 0}, ForceMode::Impulse);
    ExpectNear(rb->velocity(), {0, 0, 2}, 1e-4f);
    // r × J = (1, 0, 0) × (0, 0, 8) turns it about -Y.
    EXPECT_LT(rb->angularVelocity().y, -1.0f);
    EXPECT_NEAR(rb->angularVelocity().x, 0.0f, 1e-4f);

    Rigidbody* still = BoxBody("Still", {0, 5, 0}, {1, 1, 1}, 1);
    still->setUseGravity(false);
    still->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    ExpectNear(still->angularVelocity(), {0, 3, 0}, 1e-4f);
    ExpectNear(still->velocity(), {0, 0, 0}, 1e-6f);
}

TEST_F(RigidbodyTest, GravityPullsBodiesThatUseIt) {
    Rigidbody* falling = SphereBody("Falling", {0, 100, 0});
    Rigidbody* floating = SphereBody("Floating", {5, 100, 0});
    floating->setUseGravity(false);
    Seconds(1);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(falling->position().y, 100 - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(floating->position().y, 100.0f, 1e-4f);

    Physics::setGravity({0, -20, 0});
    floating->setUseGravity(true);
    Seconds(1);
    EXPECT_NEAR(floating->velocity().y, -20.0f, 0.1f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
    Rigidbody* rb = SphereBody("Ball", {0, 10, 0});
    rb->setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->AddForce({1, 5, 0}, ForceMode::VelocityChange);
    rb->AddTorque({2, 2, 2}, ForceMode::VelocityChange);
    Seconds(0.5f);
    EXPECT_NEAR(rb->position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(rb->position().x, 0.5f, 0.02f);
    ExpectNear(rb->angularVelocity(), {0, 0, 0}, 1e-5f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndPushesADynamicOne) {
    Floor();
    Rigidbody* pusher = BoxBody("Pusher", {-3, 0.5f, 0}, {1, 1, 2}, 1, true);
    Rigidbody* crate = BoxBody("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    Seconds(3);  // the crate settles and sleeps
    EXPECT_TRUE(crate->IsSleeping());
    EXPECT_NEAR(pusher->position().y, 0.5f, 1e-5f);  // kinematic: gravity does not move it

    for (int i = 0; i < 100; ++i) {
        pusher->transform()->setPosition({-3 + 0.04f * static_cast<float>(i + 1), 0.5f, 0});
        Steps(1);
        // The body is where its Transform is: a ray finds it there.
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(pusher->position() + Vector3(0, 5, 0), Vector3::down(), hit));
        ASSERT_EQ(hit.Rigidbody, pusher);
    }
    EXPECT_NEAR(pusher->velocity().x, 2.0f, 0.05f);
    EXPECT_NEAR(pusher->position().x, 1.0f, 1e-4f);
    // Woken and shoved ahead of the pusher's front face (at x = 1.5).
    EXPECT_FALSE(crate->IsSleeping());
    EXPECT_GT(crate->position().x, 1.9f);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.1f);
}

TEST_F(RigidbodyTest, AKinematicBodyThatJumpsIsTeleportedAndStartsAtRestWhenReleased) {
    Floor();
    Rigidbody* ball = SphereBody("Ball", {5, 0.5f, 0});
    Rigidbody* block = BoxBody("Block", {-5, 0.5f, 0}, {1, 1, 1}, 1, true);
    Seconds(2);
    // Nearly nine metres in one step is a jump, not a 440 m/s sweep: it lands beside the ball and leaves it
    // be.
    block->transform()->setPosition({3.8f, 0.5f, 0});
    Steps(1);
    ExpectNear(block->velocity(), {0, 0, 0}, 1e-4f);
    EXPECT_LT(ball->velocity().magnitude(), 1.0f);

    // Carried at 3 m/s, then let go: it drops where it is instead of flying on.
    for (int i = 1; i <= 10; ++i) {
        block->transform()->setPosition({3.8f, 0.5f + 0.06f * static_cast<float>(i), -3});
        Steps(1);
    }
    EXPECT_NEAR(block->velocity().y, 3.0f, 0.05f);
    block->setIsKinematic(false);
    ExpectNear(block->velocity(), {0, 0, 0}, 1e-5f);
    Seconds(2);
    EXPECT_NEAR(block->position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, MovePositionCarriesAKinematicBodyThroughTheNextStep) {
    Rigidbody* lift = BoxBody("Lift", {0, 0, 0}, {2, 0.2f, 2}, 1, true);
    lift->MovePosition({0, 1, 0});
    lift->MoveRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_NEAR(lift->position().y, 0.0f, 1e-5f);  // the Transform follows after the step
    Steps(1);
    EXPECT_NEAR(lift->position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(lift->transform()->eulerAngles().y, 90.0f, 1e-2f);
    EXPECT_NEAR(lift->velocity().y, 1.0f / kStep, 1e-2f);
}

TEST_F(RigidbodyTest, ChildCollidersFormOneCompoundBody) {
    Floor();
    // A dumbbell: a 1 m cube and a 2 m cube either side of the root.
    GameObject* root = Object("Dumbbell", {0, 3, 0});
    GameObject* small = Object("Small", {-1.5f, 3, 0}, root->transform());
    small->AddComponent<BoxCollider>();
    GameObject* big = Object("Big", {1.5f, 3, 0}, root->transform());
    big->AddComponent<BoxCollider>()->setSize({2, 2, 2});
    Rigidbody* rb = Body(root, 9);
    rb->setUseGravity(false);

    // The centre of mass sits where the volumes put it: (−1.5 · 1 + 1.5 · 8) / 9 = 7/6.
    ExpectNear(rb->worldCenterOfMass(), {7.0f / 6.0f, 3, 0}, 1e-3f);
    // A push through the centre of mass does not turn it.
    rb->AddForceAtPosition({0, 0, 9}, rb->worldCenterOfMass(), ForceMode::Impulse);
    Steps(10);
    ExpectNear(rb->angularVelocity(), {0, 0, 0}, 1e-3f);
    ExpectNear(rb->velocity(), {0, 0, 1}, 1e-3f);
    EXPECT_EQ(World()->BodyCount(), 1);

    rb->setVelocity({0, 0, 0});
    rb->setUseGravity(true);
    Seconds(3);
    // It rests level on the big cube, the small one held out beside it: the children move with the body.
    EXPECT_NEAR(big->transform()->position().y, 1.0f, 0.03f);
    EXPECT_NEAR(small->transform()->position().y, 1.0f, 0.03f);
    EXPECT_NEAR(root->transform()->position().y, 1.0f, 0.03f);
    EXPECT_NEAR(Vector3::Distance(small->transform()->position(), big->transform()->position()), 3.0f, 1e-3f);
}

TEST_F(RigidbodyTest, DisablingAndEnablingCollidersWorksMidGame) {
    BoxCollider* floor = Floor();
    BoxCollider* lower = Floor("Lower", -5);
    lower->setEnabled(false);
    Rigidbody* box = BoxBody("Box", {0, 0.5f, 0});
    Seconds(3);
    ASSERT_TRUE(box->IsSleeping());
    EXPECT_NEAR(box->position().y, 0.5f, 0.02f);

    // The floor goes away under a sleeping box: it wakes and falls.
    floor->setEnabled(false);
    lower->setEnabled(true);
    Seconds(2);
    EXPECT_NEAR(box->position().y, -4.5f, 0.03f);

    // Without its own collider the box falls through everything.
    box->GetComponent<BoxCollider>()->setEnabled(false);
    Seconds(1);
    EXPECT_LT(box->position().y, -6.0f);
    box->GetComponent<BoxCollider>()->setEnabled(true);
    EXPECT_EQ(World()->ColliderCount(), 2);
}

TEST_F(RigidbodyTest, ATriggerSwitchedOffAndOnWhileInsideReportsANewEntry) {
    GameObject* zone = Object("Zone", {0, 0, 0});
    auto* sphere = zone->AddComponent<SphereCollider>();
    sphere->setRadius(2);
    sphere->setIsTrigger(true);
    Record(zone, "Zone");
    Rigidbody* guest = SphereBody("Guest", {0, 0, 0}, 0.5f, 1, true);
    Steps(2);
    EXPECT_EQ(Count("Zone.Enter:Guest"), 1);
    sphere->setEnabled(false);
    Steps(2);
    EXPECT_EQ(Count("Zone.Exit:Guest"), 0);  // switching off is not leaving
    sphere->setEnabled(true);
    Steps(2);
    EXPECT_EQ(Count("Zone.Enter:Guest"), 2);

    // A trigger turned solid stops reporting entries and pushes instead.
    guest->transform()->setPosition({10, 0, 0});
    Steps(2);
    sphere->setIsTrigger(false);
    Rigidbody* ball = SphereBody("Ball", {0, 3, 0});
    Seconds(1);
    EXPECT_NEAR(ball->position().y, 2.5f, 0.03f);
    EXPECT_EQ(Count("Zone.Enter:Ball"), 0);
    EXPECT_EQ(Count("Zone.Collision:Ball"), 1);
    (void)guest;
}

TEST_F(RigidbodyTest, SwitchingBetweenKinematicAndDynamicWorksMidGame) {
    Floor();
    Rigidbody* rb = BoxBody("Crate", {0, 5, 0}, {1, 1, 1}, 2, true);
    Seconds(1);
    EXPECT_NEAR(rb->position().y, 5.0f, 1e-5f);

    // Released and knocked sideways in the same frame, as an obstacle is when the player dies against it.
    rb->setIsKinematic(false);
    rb->AddForce({4, 0, 0}, ForceMode::Impulse);
    ExpectNear(rb->velocity(), {2, 0, 0}, 1e-4f);
    Seconds(2);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);
    EXPECT_GT(rb->position().x, 1.0f);

    // Held again: it stays put while falling would be possible, and follows its Transform.
    rb->setIsKinematic(true);
    rb->transform()->setPosition({0, 4, 0});
    Seconds(1);
    EXPECT_NEAR(rb->position().y, 4.0f, 1e-5f);
    ExpectNear(rb->velocity(), {0, 0, 0}, 1e-4f);
    // Forces on a kinematic body do nothing.
    rb->AddForce({0, 100, 0}, ForceMode::Impulse);
    Steps(5);
    EXPECT_NEAR(rb->position().y, 4.0f, 1e-5f);

    rb->setIsKinematic(false);
    Seconds(2);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, ABodyAddedToAStaticColliderTakesItAlongAndRemovedLeavesItStatic) {
    Floor();
    GameObject* crate = Object("Crate", {0, 3, 0});
    crate->AddComponent<BoxCollider>();
    Seconds(1);
    EXPECT_NEAR(crate->transform()->position().y, 3.0f, 1e-5f);  // static: nothing moves it

    // As an obstacle is physicalized on the player's death: a body added to the collider's object.
    Rigidbody* rb = crate->AddComponent<Rigidbody>();
    rb->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    Seconds(2);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    EXPECT_GT(crate->transform()->position().z, 0.5f);

    scene.Destroy(rb);
    Steps(1);
    EXPECT_EQ(World()->BodyCount(), 0);
    const Vector3 left = crate->transform()->position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(left + Vector3(0, 5, 0), Vector3::down(), hit));
    EXPECT_EQ(hit.gameObject(), crate);
    EXPECT_EQ(hit.Rigidbody, nullptr);
    // A box dropped on it now rests on the static crate.
    Rigidbody* top = BoxBody("Top", left + Vector3(0, 2, 0));
    Seconds(2);
    EXPECT_NEAR(top->position().y, 1.5f, 0.03f);
}

TEST_F(RigidbodyTest, DeactivatedObjectsLeaveTheWorldAndComeBack) {
    Floor();
    Rigidbody* rb = SphereBody("Ball", {0, 5, 0});
    Steps(10);
    EXPECT_EQ(World()->BodyCount(), 1);
    EXPECT_EQ(World()->ColliderCount(), 2);
    const float heldAt = rb->position().y;
    const Vector3 heldVelocity = rb->velocity();

    rb->gameObject()->SetActive(false);
    EXPECT_EQ(World()->BodyCount(), 0);
    EXPECT_EQ(World()->ColliderCount(), 1);
    Seconds(1);
    EXPECT_NEAR(rb->position().y, heldAt, 1e-5f);

    // Back where it was, with the velocity it had.
    rb->gameObject()->SetActive(true);
    ExpectNear(rb->velocity(), heldVelocity, 1e-5f);
    Seconds(2);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, MovingASleepingBodyWakesItAndKeepsItThere) {
    Floor();
    Rigidbody* rb = BoxBody("Crate", {0, 0.5f, 0});
    Seconds(3);
    ASSERT_TRUE(rb->IsSleeping());
    EXPECT_EQ(World()->AwakeBodyCount(), 0);

    rb->transform()->setPosition({3, 2, 0});
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(rb->position().x, 3.0f, 1e-4f);
    Seconds(2);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb->position().x, 3.0f, 1e-3f);

    rb->setPosition({-3, 0.5f, 0});
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(RigidbodyTest, ARadiusChangedWhileRunningReshapesTheCollider) {
    Floor();
    Rigidbody* ball = SphereBody("Ball", {0, 0.5f, 0});
    Seconds(1);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
    ball->GetComponent<SphereCollider>()->setRadius(1.5f);
    Seconds(2);
    EXPECT_NEAR(ball->position().y, 1.5f, 0.03f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.Point.y, 3.0f, 0.03f);
    // Scaling the object scales the shape; setting the same radius again every frame changes nothing.
    ball->transform()->setLocalScale({2, 2, 2});
    for (int i = 0; i < 100; ++i) {
        ball->GetComponent<SphereCollider>()->setRadius(1.5f);
        Steps(1);
    }
    EXPECT_NEAR(ball->position().y, 3.0f, 0.05f);
    EXPECT_TRUE(ball->IsSleeping() || ball->velocity().magnitude() < 0.05f);

    CapsuleCollider* capsule = Object("Post", {4, 1, 5})->AddComponent<CapsuleCollider>();
    ASSERT_TRUE(Physics::Raycast({0, 1, 5}, Vector3::right(), hit));
    EXPECT_NEAR(hit.Point.x, 3.5f, 0.01f);
    capsule->setRadius(0.25f);
    ASSERT_TRUE(Physics::Raycast({0, 1, 5}, Vector3::right(), hit));
    EXPECT_NEAR(hit.Point.x, 3.75f, 0.01f);
    capsule->setDirection(0);  // lying along X, 2 m long
    ASSERT_TRUE(Physics::Raycast({0, 1, 5}, Vector3::right(), hit));
    EXPECT_NEAR(hit.Point.x, 3.0f, 0.01f);
    capsule->setDirection(3);
    EXPECT_TRUE(log.Contains("CapsuleCollider on \"Post\": direction 3 is not 0 (X), 1 (Y) or 2 (Z)"));
    EXPECT_EQ(capsule->direction(), 0);
}

TEST_F(RigidbodyTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    Object("Wall", {0, 0, 0})->AddComponent<BoxCollider>()->setSize({4, 4, 0.1f});
    struct Case {
        CollisionDetectionMode Mode;
        bool Stopped;
    };
    const Case cases[] = {{CollisionDetectionMode::Discrete, false},
                          {CollisionDetectionMode::Continuous, true},
                          {CollisionDetectionMode::ContinuousDynamic, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        // 0.2 m across at 150 m/s: three metres a step, far more than the wall and the ball are thick.
        Rigidbody* bullet = SphereBody("Bullet", {0, 0, -4}, 0.1f, 0.05f);
        bullet->setUseGravity(false);
        bullet->setCollisionDetectionMode(c.Mode);
        bullet->setVelocity({0, 0, 150});
        Steps(10);
        EXPECT_EQ(bullet->position().z < 0, c.Stopped) << "at z = " << bullet->position().z;
        scene.DestroyImmediate(bullet->gameObject());
    }
}

TEST_F(RigidbodyTest, MaxDepenetrationVelocityLimitsHowFastOverlapsArePushedApart) {
    Floor();
    // Two boxes sunk 0.4 m into the floor; one may only be pushed out at 0.5 m/s.
    Rigidbody* free = BoxBody("Free", {-3, 0.1f, 0});
    Rigidbody* capped = BoxBody("Capped", {3, 0.1f, 0});
    capped->setMaxDepenetrationVelocity(0.5f);
    for (Rigidbody* rb : {free, capped}) rb->setUseGravity(false);
    Steps(10);
    EXPECT_GT(free->position().y, 0.35f);
    EXPECT_LT(capped->position().y, 0.1f + 0.5f * 10 * kStep + 0.02f);
    EXPECT_GT(capped->position().y, 0.15f);
}

}  // namespace
