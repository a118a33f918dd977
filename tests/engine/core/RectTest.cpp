/*
 * Pins down the rectangle's arithmetic: edges derived from origin and size, containment, overlap,
 * negative sizes, and the mapping between points and normalised coordinates.
 */
#include "engine/core/Rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RectTest, EdgesAndCentre) {
    Rect r = Rect::MinMaxRect(1, 2, 5, 8);
    // Corners become origin plus size: 5 - 1 = 4 and 8 - 2 = 6.
    EXPECT_EQ(r, Rect(1, 2, 4, 6));
    EXPECT_EQ(r.center(), Vector2(3, 5));
    r.SetXMin(0);  // the right edge stays
    EXPECT_FLOAT_EQ(r.xMax(), 5);
    EXPECT_FLOAT_EQ(r.width, 5);
    r.SetCenter(Vector2(0, 0));
    // The size is now 5 x 6, and half of it lies on each side of the centre.
    EXPECT_EQ(r.min(), Vector2(-2.5f, -3));
}

TEST(RectTest, ContainsIncludesMinEdgesOnly) {
    const Rect r(0, 0, 2, 1);
    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {{{0, 0}, true},  {{1, 0.5f}, true},       {{2, 0.5f}, false},
                          {{1, 1}, false}, {{-0.01f, 0.5f}, false}, {{1.99f, 0.99f}, true}};
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;

    const Rect flipped(2, 1, -2, -1);
    EXPECT_FALSE(flipped.Contains(Vector2(1, 0.5f)));
    EXPECT_TRUE(flipped.Contains(Vector2(1, 0.5f), true));
}

TEST(RectTest, OverlapsNeedsSharedArea) {
    const Rect r(0, 0, 2, 2);
    EXPECT_TRUE(r.Overlaps(Rect(1, 1, 2, 2)));
    EXPECT_FALSE(r.Overlaps(Rect(2, 0, 1, 1)));  // touching edge
    EXPECT_FALSE(r.Overlaps(Rect(0, 3, 1, 1)));
    // This spans 1 to 3 on both axes, yet negative sizes count only when the flag allows them.
    EXPECT_FALSE(r.Overlaps(Rect(3, 3, -2, -2)));
    EXPECT_TRUE(r.Overlaps(Rect(3, 3, -2, -2), true));
}

TEST(RectTest, NormalizedCoordinates) {
    const Rect r(10, 20, 100, 50);
    EXPECT_EQ(Rect::NormalizedToPoint(r, Vector2(0.5f, 1)), Vector2(60, 70));
    // (35 - 10) / 100 = 0.25; (0 - 20) / 50 is negative and is clamped to 0.
    EXPECT_EQ(Rect::PointToNormalized(r, Vector2(35, 0)), Vector2(0.25f, 0));
}

}  // namespace
}  // namespace engine
