// 2D bodies and boxes: a body stays in its plane whatever pushes it, lands on a 2D floor, takes 2D impulses
// by its mass, and a box's size and offset reshape it while running.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using tipsy::test::PhysicsTest;

namespace {

class Body2DTest : public PhysicsTest {
protected:
    Rigidbody2D* Box2D(const std::string& name, Vector3 position, Vector2 size, float mass = 1) {
        GameObject* go = Object(name, position);
        go->AddComponent<BoxCollider2D>()->setSize(size);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->setMass(mass);
        return rb;
    }
};

TEST_F(Body2DTest, ABodyStaysInItsPlaneAndLandsOnAFloorBox) {
    GameObject* floor = Object("Floor", {0, -0.5f, 2});
    floor->AddComponent<BoxCollider2D>()->setSize({20, 1});
    Rigidbody2D* crate = Box2D("Crate", {0, 3, 2}, {1, 1});
    EXPECT_TRUE(HasAll(crate->constraints(), Rigidbody2D::PlaneConstraints));

    // A push with depth in it, off the centre so that it also turns the crate.
    crate->AddForceAtPosition({1, 0, 5}, {0, 3.4f, 2.3f}, ForceMode::Impulse);
    Seconds(3);
    Vector3 p = crate->transform()->position();
    EXPECT_FLOAT_EQ(p.z, 2) << "nothing moves it out of its plane";
    EXPECT_NEAR(p.y, 0.5f, 0.05f) << "resting on the floor's top";
    Vector3 up = crate->transform()->up(), forward = crate->transform()->forward();
    EXPECT_NEAR(forward.z, 1, 1e-3f) << "it turns about z only";
    EXPECT_NEAR(up.z, 0, 1e-3f);
}

TEST_F(Body2DTest, ImpulsesAndForcesAreTwoDimensional) {
    Rigidbody2D* puck = Box2D("Puck", {0, 0, 0}, {1, 1}, 2);
    puck->setUseGravity(false);
    puck->AddForce(Vector2(4, -6), ForceMode2D::Impulse);
    EXPECT_EQ(puck->velocity2D(), Vector2(2, -3));
    puck->setVelocity2D(Vector2::zero());
    puck->AddForce(Vector2(100, 0));
    EXPECT_EQ(puck->velocity2D(), Vector2::zero()) << "a force acts over the next step";
    Steps(1);
    EXPECT_NEAR(puck->velocity2D().x, 1, 1e-4f);
    EXPECT_EQ(puck->position2D(), Vector2(puck->transform()->position().x, puck->transform()->position().y));
}

TEST_F(Body2DTest, SizeAndOffsetReshapeTheBoxWhileRunning) {
    GameObject* wall = Object("Wall", {0, 0, 0});
    auto* box = wall->AddComponent<BoxCollider2D>();
    Steps(1);
    auto hits = [&](Vector3 from) {
        RaycastHit hit;
        return Physics::Raycast(from, Vector3::back(), hit, 10) && hit.Collider == box;
    };
    EXPECT_TRUE(hits({0, 0, 5}));
    EXPECT_FALSE(hits({2, 1, 5}));
    box->setOffset({2, 1});
    box->setSize({0.5f, 0.5f});
    EXPECT_TRUE(hits({2, 1, 5}));
    EXPECT_FALSE(hits({0, 0, 5}));
    EXPECT_EQ(box->bounds().size(), Vector3(0.5f, 0.5f, BoxCollider2D::Depth));
}

}  // namespace
