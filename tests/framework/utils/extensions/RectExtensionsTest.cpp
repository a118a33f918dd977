// Rectangle operations: the y-down containment and overlap rules (y the top edge, reaching down by the
// height), the ground-plane centre and bounds, and the overlap test of bounds rectangles.
#include <gtest/gtest.h>

#include "framework/utils/extensions/GameObjectExtensions.h"
#include "framework/utils/extensions/RectExtensions.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using namespace Classes::Core::Extensions;

namespace {

// Top edge at y = 10, reaching down to y = 0.
constexpr Rect kArea(0, 10, 10, 10);

}  // namespace

TEST(RectExtensions, ContainsReadsRectanglesAsHangingDownFromTheirY) {
    struct Case {
        Rect other;
        bool contained;
        const char* why;
    };
    // The bottom edge is y minus height. In the second row it is 9 - 9 = 0, level with the area's
    // bottom and still contained; in the fourth it is 8 - 9 = -1, just outside.
    for (Case c : {
             Case{{2, 8, 3, 3}, true, "well inside"},
             Case{{0, 9, 10, 9}, true, "left, right and bottom edges may touch"},
             Case{{2, 10, 3, 3}, false, "the top edge must lie strictly below"},
             Case{{2, 8, 3, 9}, false, "reaches below the bottom"},
             Case{{-1, 8, 3, 3}, false, "sticks out on the left"},
             Case{{8, 8, 3, 3}, false, "sticks out on the right"},
         }) {
        EXPECT_EQ(Contains(kArea, c.other), c.contained) << c.why;
    }
}

TEST(RectExtensions, IntersectsReadsRectanglesAsHangingDownFromTheirY) {
    struct Case {
        Rect other;
        bool overlaps;
        const char* why;
    };
    // Overlap needs shared area, so edges that only touch do not count. A top at 12 with height 3
    // reaches down to 9 and crosses the area's top at 10, while a top at 13 stops exactly there.
    for (Case c : {
             Case{{9, 5, 5, 2}, true, "across the right edge"},
             Case{{2, 12, 3, 3}, true, "across the top edge"},
             Case{{2, 1, 3, 3}, true, "across the bottom edge"},
             Case{{2, 8, 3, 3}, true, "inside"},
             Case{{10, 5, 5, 2}, false, "touching the right edge"},
             Case{{2, 13, 3, 3}, false, "touching the top edge from above"},
             Case{{2, 0, 3, 3}, false, "touching the bottom edge from below"},
             Case{{-6, 5, 5, 2}, false, "left of it"},
         }) {
        EXPECT_EQ(Intersects(kArea, c.other), c.overlaps) << c.why;
        EXPECT_EQ(ContainsOrIntersects(kArea, c.other), c.overlaps || Contains(kArea, c.other)) << c.why;
    }
    // A zero-width rectangle on the left edge is contained without overlapping.
    const Rect sliver(0, 5, 0, 1);
    // Containment lets the left and right edges touch, but overlap does not, so the combined test
    // has to ask both questions.
    EXPECT_TRUE(Contains(kArea, sliver));
    EXPECT_FALSE(Intersects(kArea, sliver));
    EXPECT_TRUE(ContainsOrIntersects(kArea, sliver));
}

TEST(RectExtensions, PointTestIsTheEnginesOwn) {
    // Unlike the rectangle tests above, the point overload reads y as the lower edge with the
    // height going up: (3, 3) is inside here, though it would lie above a rectangle hanging down
    // from 0. Lower edges belong to the rectangle, upper ones do not.
    const Rect r(0, 0, 4, 4);
    EXPECT_TRUE(Contains(r, 0, 0));
    EXPECT_TRUE(Contains(r, 3, 3));
    EXPECT_FALSE(Contains(r, 4, 2)) << "the right edge is outside";
    EXPECT_FALSE(Contains(r, 2, 4)) << "the top edge is outside";
    EXPECT_FALSE(Contains(r, -1, 2));
}

TEST(RectExtensions, FromTwoPointsCentreAndBounds) {
    // The first argument has no effect on the result. The size is the second point minus the
    // first, so it may be negative: 2 - 5 = -3.
    const Rect r = From2Points(Rect(99, 99, 1, 1), Vector2(1, 5), Vector2(4, 2));
    EXPECT_EQ(r, Rect(1, 5, 3, -3));
    // The rectangle's y becomes z on the ground plane: (2 + 6 / 2, 0, 4 + 10 / 2).
    EXPECT_EQ(Center(Rect(2, 4, 6, 10)), Vector3(5, 0, 9));
    // The negative height is used with its sign: 5 - 3 / 2 = 3.5.
    EXPECT_EQ(Center(r), Vector3(2.5f, 0, 3.5f));
    // The 3 becomes the vertical size, while the centre stays at height 0.
    const engine::Bounds b = ToBounds(Rect(2, 4, 6, 10), 3);
    EXPECT_EQ(b.center, Vector3(5, 0, 9));
    EXPECT_EQ(b.size(), Vector3(6, 3, 10));
}

TEST(RectExtensions, BoundsRectanglesOverlapWhenTheBoxesDo) {
    // As bounds rectangles of 2D boxes are made: x from the left edge, y the top edge, negative height.
    auto box = [](float cx, float cy, float w, float h) { return Rect(cx - w / 2, cy + h / 2, w, -h); };
    struct Case {
        Rect b;
        bool overlap;
        const char* why;
    };
    // These heights are negative, unlike those given to Intersects above, so the two similarly
    // named tests are not interchangeable. In the last row the left edge, 2 - 1 = 1, meets the
    // other box's right edge at 1, which is no overlap.
    for (Case c : {
             Case{box(1.5f, 0.5f, 2, 2), true, "corners overlap"},
             Case{box(0, 0, 0.5f, 0.5f), true, "inside"},
             Case{box(5, 0, 2, 2), false, "apart on x"},
             Case{box(0, -3, 2, 2), false, "apart on y"},
             Case{box(2, 0, 2, 2), false, "touching sides"},
         }) {
        EXPECT_EQ(Intersect(box(0, 0, 2, 2), c.b), c.overlap) << c.why;
        // The result must not depend on the order of the arguments; for the inside case this tries
        // both the container and the contained box first.
        EXPECT_EQ(Intersect(c.b, box(0, 0, 2, 2)), c.overlap) << c.why << " (swapped)";
    }
}
