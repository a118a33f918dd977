// A 2D rectangle from a corner (x, y) and a size, as used by screen-space layout and viewports. The right
// and top edges are outside the rectangle, so neighbouring rectangles never both hold a point.
#pragma once

#include <ostream>

#include "engine/core/Vector.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Moving one edge keeps the opposite edge where it is.
    constexpr void SetXMin(float v) {
        const float right = xMax();
        x = v;
        width = right - x;
    }
    constexpr void SetYMin(float v) {
        const float top = yMax();
        y = v;
        height = top - y;
    }
    constexpr void SetXMax(float v) { width = v - x; }
    constexpr void SetYMax(float v) { height = v - y; }
    constexpr void SetPosition(Vector2 p) {
        x = p.x;
        y = p.y;
    }
    constexpr void SetSize(Vector2 s) {
        width = s.x;
        height = s.y;
    }
    // Moves the rectangle so its centre is c; the size is kept.
    constexpr void SetCenter(Vector2 c) {
        x = c.x - width * 0.5f;
        y = c.y - height * 0.5f;
    }

    // Left and bottom edges are inside, right and top edges outside. allowInverse accepts negative sizes.
    constexpr bool Contains(Vector2 p, bool allowInverse = false) const {
        const Rect r = allowInverse ? Normalized() : *this;
        return p.x >= r.xMin() && p.x < r.xMax() && p.y >= r.yMin() && p.y < r.yMax();
    }
    // True when the interiors share some area; rectangles that only touch do not overlap.
    constexpr bool Overlaps(const Rect& o, bool allowInverse = false) const {
        const Rect a = allowInverse ? Normalized() : *this;
        const Rect b = allowInverse ? o.Normalized() : o;
        return b.xMax() > a.xMin() && b.xMin() < a.xMax() && b.yMax() > a.yMin() && b.yMin() < a.yMax();
    }

    // (0, 0) at the min corner and (1, 1) at the max corner; the result is clamped to the rectangle.
    static constexpr Vector2 NormalizedToPoint(const Rect& r, Vector2 n) {
        return {r.x + r.width * Clamp01(n.x), r.y + r.height * Clamp01(n.y)};
    }
    static constexpr Vector2 PointToNormalized(const Rect& r, Vector2 p) {
        return {r.width != 0 ? Clamp01((p.x - r.x) / r.width) : 0.0f,
                r.height != 0 ? Clamp01((p.y - r.y) / r.height) : 0.0f};
    }

    bool operator==(const Rect& o) const { return position() == o.position() && size() == o.size(); }

private:
    // The same area with non-negative width and height.
    constexpr Rect Normalized() const {
        Rect r = *this;
        if (r.width < 0) {
            r.x += r.width;
            r.width = -r.width;
        }
        if (r.height < 0) {
            r.y += r.height;
            r.height = -r.height;
        }
        return r;
    }
    static constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
};

inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ")";
}

}  // namespace engine
