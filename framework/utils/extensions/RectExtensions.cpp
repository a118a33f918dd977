/*
 * Stateless tests and conversions on rectangles. The tests of two rectangles expect a positive
 * height and subtract it from y to find the bottom edge, so the negative-height rectangles of
 * FindBoundsRectangle do not fit them.
 */
#include "framework/utils/extensions/RectExtensions.h"

namespace Classes::Core::Extensions {

using engine::Rect;

Rect From2Points(const Rect& /*receiver*/, engine::Vector2 topLeft, engine::Vector2 bottomRight) {
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

engine::Vector3 Center(const Rect& r) {
    return {r.xMax() - r.width / 2, 0, r.yMax() - r.height / 2};
}

// With r at y 10 and height 5, another at y 9 and height 4 fits vertically: 9 < 10 and 9 - 4 >= 10
// - 5.
bool Contains(const Rect& r, const Rect& other) {
    return r.x <= other.x && other.x + other.width <= r.x + r.width && other.y < r.y &&
           other.y - other.height >= r.y - r.height;
}

bool Contains(const Rect& r, int x, int y) {
    return r.Contains(engine::Vector2(static_cast<float>(x), static_cast<float>(y)));
}

bool Intersects(const Rect& r, const Rect& other) {
    return other.x < r.x + r.width && r.x < other.x + other.width && other.y > r.y - r.height &&
           r.y > other.y - other.height;
}

bool ContainsOrIntersects(const Rect& r, const Rect& other) {
    return Contains(r, other) || Intersects(r, other);
}

engine::Bounds ToBounds(const Rect& r, float y) {
    return engine::Bounds(Center(r), engine::Vector3(r.width, y, r.height));
}

}  // namespace Classes::Core::Extensions
