// Integer vectors for cell coordinates and pixel sizes.
#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <ostream>

#include "engine/core/Vector.h"

namespace engine {

// Holds whole-number coordinates, made from float vectors by flooring or rounding and turned back
// into them implicitly. Unlike the float vectors, these compare exactly, which is what lets the
// std::hash specializations at the end agree with equality when they serve as map keys. Adding a
// component or changing equality therefore means changing the matching hash too.
struct Vector2Int {
    int x = 0, y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    // Floors towards negative infinity, where a plain cast would cut towards zero: -0.5 becomes -1
    // rather than 0, so cells on both sides of the origin have the same size.
    static Vector2Int FloorToInt(Vector2 v) {
        return {static_cast<int>(std::floor(v.x)), static_cast<int>(std::floor(v.y))};
    }
    // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    static Vector2Int RoundToInt(Vector2 v) {
        return {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y))};
    }

    // A float holds whole numbers exactly only up to 16777216 in size; larger coordinates may be
    // rounded.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2Int operator-() const { return {-x, -y}; }
    constexpr Vector2Int operator*(int s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2Int&) const = default;
};

struct Vector3Int {
    int x = 0, y = 0, z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }
    static Vector3Int FloorToInt(Vector3 v) {
        return {static_cast<int>(std::floor(v.x)), static_cast<int>(std::floor(v.y)),
                static_cast<int>(std::floor(v.z))};
    }
    static Vector3Int RoundToInt(Vector3 v) {
        return {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)),
                static_cast<int>(std::lround(v.z))};
    }

    constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3Int operator-() const { return {-x, -y, -z}; }
    constexpr Vector3Int operator*(int s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vector3Int&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, Vector2Int v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, Vector3Int v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

}  // namespace engine

// Cells are used as keys of hash maps.
template <>
struct std::hash<engine::Vector2Int> {
    std::size_t operator()(engine::Vector2Int v) const noexcept {
        // Packs x into the upper 32 bits and y into the lower ones, so different cells give
        // different packed values. The cast to unsigned stops a negative y from sign-extending
        // over x: (1, -1) packs to 0x1FFFFFFFF.
        return std::hash<long long>()((static_cast<long long>(v.x) << 32) ^ static_cast<unsigned>(v.y));
    }
};
template <>
struct std::hash<engine::Vector3Int> {
    std::size_t operator()(engine::Vector3Int v) const noexcept {
        std::size_t h = std::hash<int>()(v.x);
        // Multiplying before each mix makes the position of a component count, so that permuted
        // cells such as (1, 2, 3) and (3, 2, 1) tend to hash apart. The multiplication binds
        // tighter than ^.
        h = h * 1000003u ^ std::hash<int>()(v.y);
        return h * 1000003u ^ std::hash<int>()(v.z);
    }
};
