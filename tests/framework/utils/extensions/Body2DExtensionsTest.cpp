// Operations on 2D boxes and bodies: the y-down bounds rectangle of an object's box and the overlap of two
// objects, and the push away from a point (in the plane or in 3D, with and without lift).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/utils/extensions/GameObjectExtensions.h"
#include "framework/utils/extensions/Rigidbody2DExtension.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace Classes::Core::Extensions;

namespace {

class Body2DExtensions : public tipsy::test::PhysicsTest {
protected:
    GameObject* Box(const std::string& name, Vector3 position, Vector2 size, Vector2 offset = {}) {
        GameObject* go = Object(name, position);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->setSize(size);
        box->setOffset(offset);
        return go;
    }
};

TEST_F(Body2DExtensions, BoundsRectangleHangsDownFromTheTopOfTheOffsetBox) {
    GameObject* sign = Box("Sign", {10, 20, 7}, {4, 2}, {1, -1});
    Rect r = FindBoundsRectangle(sign);
    // Centre (11, 19): left edge 9, top edge 20, reaching 2 down.
    EXPECT_EQ(r, Rect(9, 20, 4, -2));

    GameObject* near = Box("Near", {14, 18, 0}, {4, 2});  // its left edge at 12 < 13
    GameObject* far = Box("Far", {11, 16, 0}, {4, 2});    // its top at 17, below 18
    EXPECT_TRUE(IsIntersects(sign, near));
    EXPECT_TRUE(IsIntersects(near, sign));
    EXPECT_FALSE(IsIntersects(sign, far));

    LogCapture log;
    GameObject* bare = Object("Bare", {3, 4, 5});
    EXPECT_EQ(FindBoundsRectangle(bare), Rect(3, 4, 0, 0));
    EXPECT_TRUE(log.Contains("FindBoundsRectangle: Bare has no BoxCollider2D"));
}

TEST_F(Body2DExtensions, ExplosionsPushAwayWeakeningToNothingAtTheirRadius) {
    struct Case {
        const char* why;
        Vector3 point;
        float radius;
        float uplift;   // negative: the overload without lift
        Vector2 force;  // the force the body receives (1 kg: velocity force x 0.02 after one step)
    };
    // The body sits at (3, 4, 5); every explosion has a force of 10.
    const Case cases[] = {
        {"in the plane, half way out", {0, 0, 0}, 10, -1, {3, 4}},
        {"in the plane, the point's z does not count", {0, 0, -50}, 10, -1, {3, 4}},
        {"at the radius", {0, 0, 0}, 5, -1, {0, 0}},
        {"with lift", {0, 0, 5}, 10, 2, {3, 4 + 8}},
        {"with lift, measured in 3D: out of reach, lifted only", {0, 0, -5}, 10, 2, {0, 8}},
        {"no reach", {0, 0, 0}, 0, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        GameObject* go = Box("Crate", {3, 4, 5}, {1, 1});
        auto* body = go->AddComponent<Rigidbody2D>();
        body->setUseGravity(false);
        if (c.uplift < 0)
            AddExplosionForce(body, 10, c.point, c.radius);
        else
            AddExplosionForce(body, 10, c.point, c.radius, c.uplift);
        Steps(1);
        EXPECT_NEAR(body->velocity2D().x, c.force.x * kStep, 1e-4f);
        EXPECT_NEAR(body->velocity2D().y, c.force.y * kStep, 1e-4f);
        scene.DestroyImmediate(go);
    }
}

}  // namespace
