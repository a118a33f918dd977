// Ray casts, sphere casts and sphere overlaps: layer masks, triggers, hits on children of compound bodies,
// and colliders the game has just moved or switched.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using tipsy::test::PhysicsTest;

namespace {

class QueryTest : public PhysicsTest {
protected:
    QueryTest() {
        Layers::SetName(8, "Floor");
        Layers::SetName(9, "Obstacle");
    }

    // A chunk: a root object with a floor child (top at y = 0) on the "Floor" layer, and an obstacle box
    // standing on it (y 0..3) on the "Obstacle" layer.
    void BuildChunk() {
        chunk = Object("Chunk", {0, 0, 0});
        GameObject* floorGo = Object("Floor", {0, -0.5f, 0}, chunk->transform());
        floorGo->setLayer(LayerMask::NameToLayer("Floor"));
        floor = floorGo->AddComponent<BoxCollider>();
        floor->setSize({8, 1, 8});
        GameObject* crate = Object("Crate", {0, 1.5f, 0}, chunk->transform());
        crate->setLayer(LayerMask::NameToLayer("Obstacle"));
        obstacle = crate->AddComponent<BoxCollider>();
        obstacle->setSize({2, 3, 2});
    }

    GameObject* chunk = nullptr;
    BoxCollider* floor = nullptr;
    BoxCollider* obstacle = nullptr;
};

TEST_F(QueryTest, SphereCastFromAboveFindsTheFloorLayerAndIgnoresTheOthers) {
    BuildChunk();
    const int floorMask = LayerMask::GetMask({"Floor"});
    RaycastHit hit;

    ASSERT_TRUE(Physics::SphereCast({0, 10, 0}, 0.5f, Vector3::down(), hit, Physics::Infinity, floorMask));
    EXPECT_EQ(hit.Collider, floor);
    EXPECT_EQ(hit.transform()->parent(), chunk->transform());
    EXPECT_NEAR(hit.Distance, 9.5f, 0.02f);
    EXPECT_NEAR(hit.Point.y, 0.0f, 0.02f);
    EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.Rigidbody, nullptr);

    // With every layer the obstacle on top of the floor is in the way.
    ASSERT_TRUE(Physics::SphereCast({0, 10, 0}, 0.5f, Vector3::down(), hit));
    EXPECT_EQ(hit.Collider, obstacle);
    EXPECT_NEAR(hit.Distance, 6.5f, 0.02f);

    // The largest finite float is an unlimited cast too; beside the chunk there is nothing to find.
    EXPECT_TRUE(Physics::SphereCast({3, 10, 3}, 0.5f, Vector3::down(), hit, 3.4e38f, floorMask));
    EXPECT_EQ(hit.Collider, floor);
    EXPECT_FALSE(Physics::SphereCast({20, 10, 0}, 0.5f, Vector3::down(), hit, Physics::Infinity, floorMask));
    EXPECT_FALSE(Physics::SphereCast({0, 10, 0}, 0.5f, Vector3::down(), hit, 5.0f, floorMask));
}

TEST_F(QueryTest, SphereCastIgnoresWhatItStartsInside) {
    BuildChunk();
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 1.5f, 0}, 0.25f, Vector3::down(), hit));
    EXPECT_EQ(hit.Collider, floor);
    EXPECT_NEAR(hit.Distance, 1.25f, 0.02f);
}

TEST_F(QueryTest, QueriesSeeWhatTheGameChangedThisFrame) {
    BuildChunk();
    const int floorMask = LayerMask::GetMask({"Floor"});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, 3}, Vector3::down(), hit, Physics::Infinity, floorMask));
    EXPECT_NEAR(hit.Distance, 10.0f, 1e-3f);

    // A chunk sinking away is found at its new height without waiting for a step.
    chunk->transform()->setPosition({0, -5, 0});
    ASSERT_TRUE(Physics::Raycast({3, 10, 3}, Vector3::down(), hit, Physics::Infinity, floorMask));
    EXPECT_NEAR(hit.Distance, 15.0f, 1e-3f);

    floor->setEnabled(false);
    EXPECT_FALSE(Physics::Raycast({3, 10, 3}, Vector3::down(), hit, Physics::Infinity, floorMask));
    floor->setEnabled(true);
    chunk->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({3, 10, 3}, Vector3::down(), hit, Physics::Infinity, floorMask));
    chunk->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({3, 10, 3}, Vector3::down(), hit, Physics::Infinity, floorMask));

    // A layer change moves the collider out of the mask at once.
    floor->gameObject()->setLayer(0);
    EXPECT_FALSE(Physics::Raycast({3, 10, 3}, Vector3::down(), hit, Physics::Infinity, floorMask));
}

TEST_F(QueryTest, TriggersAreHitOnlyWhenAskedFor) {
    Floor();
    GameObject* zone = Object("Zone", {0, 2, 0});
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->setSize({4, 2, 4});
    trigger->setIsTrigger(true);

    struct Case {
        QueryTriggerInteraction Mode;
        bool GlobalHitsTriggers;
        const char* Expected;
    };
    const Case cases[] = {
        {QueryTriggerInteraction::Collide, false, "Zone"},
        {QueryTriggerInteraction::Ignore, true, "Floor"},
        {QueryTriggerInteraction::UseGlobal, true, "Zone"},
        {QueryTriggerInteraction::UseGlobal, false, "Floor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        Physics::setQueriesHitTriggers(c.GlobalHitsTriggers);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 100, Physics::AllLayers, c.Mode));
        EXPECT_EQ(hit.gameObject()->name(), c.Expected);
        ASSERT_TRUE(
            Physics::SphereCast({0, 10, 0}, 0.3f, Vector3::down(), hit, 100, Physics::AllLayers, c.Mode));
        EXPECT_EQ(hit.gameObject()->name(), c.Expected);
    }
}

TEST_F(QueryTest, HitsOnACompoundBodyNameTheChildColliderAndTheBody) {
    Floor();
    GameObject* cart = Object("Cart", {0, 5, 0});
    Rigidbody* body = Body(cart, 2, true);
    GameObject* left = Object("Left", {-2, 5, 0}, cart->transform());
    left->AddComponent<SphereCollider>()->setRadius(0.5f);
    GameObject* right = Object("Right", {2, 5, 0}, cart->transform());
    right->setLayer(9);
    right->AddComponent<BoxCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.gameObject(), right);
    EXPECT_EQ(hit.Rigidbody, body);
    EXPECT_NEAR(hit.Distance, 4.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({-2, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.gameObject(), left);
    // The mask is tested per child: the right box's layer is left out, the ray goes on to the floor.
    ASSERT_TRUE(Physics::Raycast({2, 10, 0}, Vector3::down(), hit, 100, ~(1 << 9)));
    EXPECT_EQ(hit.gameObject()->name(), "Floor");
}

TEST_F(QueryTest, OverlapSphereListsEachTouchingColliderOnce) {
    BuildChunk();
    GameObject* cart = Object("Cart", {5, 1, 0});
    Body(cart, 1, true);
    Object("A", {5, 1, 0.5f}, cart->transform())->AddComponent<SphereCollider>();
    Object("B", {5, 1, -0.5f}, cart->transform())->AddComponent<SphereCollider>();

    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject()->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({5, 1, 0}, 1.0f)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0.2f, 0}, 0.5f)),
              (std::vector<std::string>{"Crate", "Floor"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0.2f, 0}, 0.5f, LayerMask::GetMask({"Floor"}))),
              (std::vector<std::string>{"Floor"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 20, 0}, 1.0f).empty());
}

}  // namespace
