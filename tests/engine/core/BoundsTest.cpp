/*
 * Checks an axis-aligned box that is built from a centre and a full size but also read through
 * half-size extents and min and max corners. Each test works on its own box, and the growth tests
 * apply their calls in sequence, so later expectations depend on earlier ones. The query test
 * keeps one constant box and compares containment, squared distance, closest point and overlap
 * against it.
 */
#include "engine/core/Bounds.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BoundsTest, ConstructorTakesSizeAndMinMaxAgree) {
    Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    b.SetMinMax(Vector3(-1, -1, -1), Vector3(3, 1, 1));
    EXPECT_EQ(b.center, Vector3(1, 0, 0));
    EXPECT_EQ(b.size(), Vector3(4, 2, 2));
    // Expand adds to the full size, so 2 moves each face out by 1 and the centre stays put.
    b.Expand(2);
    EXPECT_EQ(b.size(), Vector3(6, 4, 4));
    EXPECT_EQ(b.center, Vector3(1, 0, 0));
}

TEST(BoundsTest, EncapsulateGrowsJustEnough) {
    // A zero-sized box still counts as holding its centre, which is why the origin stays inside
    // the result.
    Bounds b(Vector3::zero(), Vector3::zero());
    b.Encapsulate(Vector3(2, -1, 0));
    b.Encapsulate(Vector3(-1, 3, 0.5f));
    EXPECT_EQ(b.min(), Vector3(-1, -1, 0));
    EXPECT_EQ(b.max(), Vector3(2, 3, 0.5f));
    b.Encapsulate(Vector3(0, 0, 0));  // already inside: no change
    EXPECT_EQ(b.min(), Vector3(-1, -1, 0));
    // This box spans 4..6 on x and -1..1 on y and z, so it moves the x maximum and both z faces,
    // but neither y face.
    b.Encapsulate(Bounds(Vector3(5, 0, 0), Vector3(2, 2, 2)));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(6, 3, 1));
}

TEST(BoundsTest, ContainsIntersectsAndDistance) {
    const Bounds b(Vector3::zero(), Vector3(2, 2, 2));
    struct Case {
        Vector3 p;
        bool inside;
        float sqrDistance;
    };
    // Squared distance sums only the overshoot per axis: (-2, -2, 0) is 1 past two faces and gives
    // 2, while (0, 0, -4) is 3 past one and gives 9. Points on the surface count as inside.
    const Case cases[] = {
        {{0, 0, 0}, true, 0},  {{1, 1, 1}, true, 0},    {{1.01f, 0, 0}, false, 0.0001f},
        {{3, 0, 0}, false, 4}, {{-2, -2, 0}, false, 2}, {{0, 0, -4}, false, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.Contains(c.p), c.inside) << c.p;
        EXPECT_NEAR(b.SqrDistance(c.p), c.sqrDistance, 1e-6f) << c.p;
    }
    EXPECT_EQ(b.ClosestPoint(Vector3(3, 0.5f, -7)), Vector3(1, 0.5f, -1));
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));  // touching faces
    EXPECT_FALSE(b.Intersects(Bounds(Vector3(2.1f, 0, 0), Vector3(2, 2, 2))));
    // Overlap on x and y is not enough; separation on z alone rules out an intersection.
    EXPECT_FALSE(b.Intersects(Bounds(Vector3(0, 0, 5), Vector3(2, 2, 2))));
}

}  // namespace
}  // namespace engine
