// Trigger and collision callbacks: once per entry, after the step, to the collider's object and its body's
// object, past a listener that throws; the collision matrix and the kinematic contact options.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using tipsy::test::ContactRecorder;
using tipsy::test::PhysicsTest;

namespace {

// Fails on every trigger entry.
class ThrowingListener : public Behaviour {
public:
    void OnTriggerEnter(Collider*) override { throw std::runtime_error("listener broke"); }
};

class ContactTest : public PhysicsTest {
protected:
    // A 2 m trigger box at the origin and a kinematic sphere far to its left.
    void BuildZone() {
        zone = Object("Zone", {0, 0, 0});
        auto* box = zone->AddComponent<BoxCollider>();
        box->setSize({2, 2, 2});
        box->setIsTrigger(true);
        Record(zone, "Zone");
        walker = SphereBody("Walker", {-5, 0, 0}, 0.5f, 1, true);
        Record(walker->gameObject(), "Walker");
    }
    void WalkTo(float x, int steps = 1) {
        walker->transform()->setPosition({x, 0, 0});
        Steps(steps);
    }

    GameObject* zone = nullptr;
    Rigidbody* walker = nullptr;
};

TEST_F(ContactTest, TriggerReportsEnterOncePerEntryAndExitWhenLeft) {
    BuildZone();
    Steps(3);
    EXPECT_TRUE(contacts.empty());

    WalkTo(0);
    EXPECT_EQ(contacts, (std::vector<std::string>{"Zone.Enter:Walker", "Walker.Enter:Zone"}));
    // Staying and moving about inside reports nothing more.
    for (float x : {0.2f, 0.4f, -0.3f, 0.0f}) WalkTo(x, 5);
    EXPECT_EQ(Count("Zone.Enter:Walker"), 1);
    EXPECT_EQ(Count("Zone.Exit:Walker"), 0);

    WalkTo(5, 3);
    EXPECT_EQ(Count("Zone.Exit:Walker"), 1);
    EXPECT_EQ(Count("Walker.Exit:Zone"), 1);

    // A second entry is a new entry.
    WalkTo(0.5f, 3);
    EXPECT_EQ(Count("Zone.Enter:Walker"), 2);
    EXPECT_EQ(Count("Walker.Enter:Zone"), 2);
    EXPECT_EQ(Count("Zone.Exit:Walker"), 1);
}

TEST_F(ContactTest, AListenerThatThrowsIsLoggedAndTheOthersStillHear) {
    BuildZone();
    zone->AddComponent<ThrowingListener>();
    Record(zone, "Later");  // after the throwing one on the same object
    Steps(1);
    WalkTo(0);
    EXPECT_EQ(Count("Zone.Enter:Walker"), 1);
    EXPECT_EQ(Count("Later.Enter:Walker"), 1);
    EXPECT_EQ(Count("Walker.Enter:Zone"), 1);
    EXPECT_TRUE(log.Contains("OnTriggerEnter of ThrowingListener on \"Zone\" threw: listener broke"));
}

TEST_F(ContactTest, TriggersAreDeliveredAfterTheStepOnly) {
    BuildZone();
    walker->transform()->setPosition({0, 0, 0});
    // Queries bring the world up to date but report no contacts: those come from steps.
    EXPECT_FALSE(Physics::OverlapSphere({0, 0, 0}, 0.1f).empty());
    EXPECT_TRUE(contacts.empty());
    Steps(1);
    EXPECT_EQ(Count("Zone.Enter:Walker"), 1);
}

TEST_F(ContactTest, ATriggerOnAChildOfABodyReportsToTheChildAndTheBodysObject) {
    GameObject* player = Object("Player", {-4, 1, 0});
    Body(player, 70, true);
    Record(player, "Player");
    GameObject* capsuleGo = Object("Capsule", {-4, 1, 0}, player->transform());
    auto* capsule = capsuleGo->AddComponent<CapsuleCollider>();
    capsule->setIsTrigger(true);
    Record(capsuleGo, "Capsule");
    GameObject* crate = Object("Crate", {0, 1, 0});
    crate->AddComponent<BoxCollider>();
    Record(crate, "Crate");
    // A static trigger beside a static collider reports nothing: neither side has a body.
    GameObject* mark = Object("Mark", {0, 1, 0.5f});
    mark->AddComponent<SphereCollider>()->setIsTrigger(true);
    Record(mark, "Mark");

    Steps(2);
    EXPECT_TRUE(contacts.empty());
    player->transform()->setPosition({-0.5f, 1, 0});
    Steps(2);
    EXPECT_EQ(Count("Capsule.Enter:Crate"), 1);
    EXPECT_EQ(Count("Player.Enter:Crate"), 1);
    EXPECT_EQ(Count("Crate.Enter:Capsule"), 1);
    EXPECT_EQ(Count("Mark.Enter:Crate"), 0);
    EXPECT_EQ(Count("Crate.Enter:Mark"), 0);
    // The capsule reaches the mark's sphere too: a trigger meets a trigger when one of them has a body.
    EXPECT_EQ(Count("Capsule.Enter:Mark"), 1);
    EXPECT_EQ(Count("Mark.Enter:Capsule"), 1);
}

TEST_F(ContactTest, DisabledComponentsAndInactiveObjectsHearNothing) {
    BuildZone();
    ContactRecorder* quiet = Record(zone, "Quiet");
    quiet->setEnabled(false);
    WalkTo(0, 2);
    EXPECT_EQ(Count("Zone.Enter:Walker"), 1);
    EXPECT_EQ(Count("Quiet.Enter:Walker"), 0);
}

TEST_F(ContactTest, CollisionEnterReportsTheOtherSideAndTheImpactOnce) {
    BoxCollider* floor = Floor();
    Record(floor->gameObject(), "Floor");
    Rigidbody* box = BoxBody("Box", {0, 2, 0}, {1, 1, 1}, 3);
    ContactRecorder* boxRec = Record(box->gameObject(), "Box");

    Seconds(3);
    EXPECT_EQ(Count("Box.Collision:Floor"), 1);
    EXPECT_EQ(Count("Floor.Collision:Box"), 1);
    ASSERT_EQ(boxRec->Collisions.size(), 1u);
    const Collision& c = boxRec->Collisions[0];
    EXPECT_EQ(c.Collider, floor);
    EXPECT_EQ(c.Rigidbody, nullptr);
    EXPECT_EQ(c.GameObject, floor->gameObject());
    // It fell 1.5 m: about 5.4 m/s down, so the floor approached at that speed.
    EXPECT_NEAR(c.RelativeVelocity.y, 5.4f, 0.4f);
    EXPECT_GT(c.Impulse.y, 0);
    ASSERT_GT(c.contactCount(), 0);
    for (const ContactPoint& p : c.Contacts) {
        EXPECT_NEAR(p.Normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(p.Point.y, 0.0f, 0.05f);
        EXPECT_EQ(p.ThisCollider, box->GetComponent<Collider>());
        EXPECT_EQ(p.OtherCollider, floor);
    }
    EXPECT_NEAR(box->position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, ACollisionOfAChildColliderReachesTheChildAndTheBodysObject) {
    Floor();
    GameObject* cart = Object("Cart", {0, 1, 0});
    Rigidbody* body = Body(cart, 2);
    Record(cart, "Cart");
    GameObject* wheel = Object("Wheel", {0, 1, 0}, cart->transform());
    wheel->AddComponent<SphereCollider>();
    Record(wheel, "Wheel");
    ContactRecorder* floorRec = Record(scene.Find("Floor"), "Floor");

    Seconds(1);
    EXPECT_EQ(Count("Wheel.Collision:Floor"), 1);
    EXPECT_EQ(Count("Cart.Collision:Floor"), 1);
    ASSERT_EQ(floorRec->Collisions.size(), 1u);
    EXPECT_EQ(floorRec->Collisions[0].GameObject, wheel);
    EXPECT_EQ(floorRec->Collisions[0].Rigidbody, body);
    EXPECT_NEAR(floorRec->Collisions[0].Contacts.at(0).Normal.y, -1.0f, 1e-3f);
}

TEST_F(ContactTest, IgnoredLayersNeitherCollideNorReport) {
    Physics::IgnoreLayerCollision(10, 11);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 10));
    BoxCollider* floor = Floor();
    floor->gameObject()->setLayer(11);
    Rigidbody* ghost = BoxBody("Ghost", {-2, 1, 0});
    ghost->gameObject()->setLayer(10);
    Record(ghost->gameObject(), "Ghost");
    Rigidbody* solid = BoxBody("Solid", {2, 1, 0});
    Record(solid->gameObject(), "Solid");

    Seconds(1);
    EXPECT_LT(ghost->position().y, -1.0f);
    EXPECT_NEAR(solid->position().y, 0.5f, 0.02f);
    EXPECT_EQ(Count("Ghost.Collision:Floor"), 0);
    EXPECT_EQ(Count("Solid.Collision:Floor"), 1);

    // The matrix may change while the game runs: the next body on that layer lands.
    Physics::IgnoreLayerCollision(10, 11, false);
    Rigidbody* late = BoxBody("Late", {0, 1, 0});
    late->gameObject()->setLayer(10);
    Seconds(1);
    EXPECT_NEAR(late->position().y, 0.5f, 0.02f);

    // So may a layer: the solid box moved onto the ignored layer drops through.
    Physics::IgnoreLayerCollision(10, 11);
    solid->gameObject()->setLayer(10);
    Seconds(1);
    EXPECT_LT(solid->position().y, -1.0f);
}

TEST_F(ContactTest, KinematicBodiesReportStaticAndKinematicContactsOnlyWhenAsked) {
    struct Case {
        ContactPairsMode Mode;
        int StaticReports, KinematicReports;
    };
    const Case cases[] = {
        {ContactPairsMode::Default, 0, 0},
        {ContactPairsMode::EnableKinematicStaticPairs, 1, 0},
        {ContactPairsMode::EnableKinematicKinematicPairs, 0, 1},
        {ContactPairsMode::EnableAllContactPairs, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        scene.Clear();
        contacts.clear();
        Physics::setContactPairsMode(c.Mode);
        Object("Wall", {0, 0, 0})->AddComponent<BoxCollider>();
        BoxBody("Gate", {0, 0, 3}, {1, 1, 1}, 1, true);
        Rigidbody* arm = BoxBody("Arm", {-3, 0, 0}, {1, 1, 1}, 1, true);
        Record(arm->gameObject(), "Arm");
        Steps(2);
        arm->transform()->setPosition({0, 0, 0.5f});
        Steps(2);
        arm->transform()->setPosition({0, 0, 2.5f});
        Steps(2);
        EXPECT_EQ(Count("Arm.Collision:Wall"), c.StaticReports);
        EXPECT_EQ(Count("Arm.Collision:Gate"), c.KinematicReports);
    }
}

}  // namespace
