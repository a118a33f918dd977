/*
 * Places the Grid mapping in the scene at its object's position. Towards cells, a position is made
 * relative to the object, swizzled into cell axes and handed to a temporary Grid; on the way back,
 * the Grid's result is unswizzled and the object's position added. Both swizzles read the same
 * Axes table, which is what makes them inverses.
 */
#include "engine/core/GridLayout.h"

#include <array>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Transform.h"

namespace engine {

TIPSY_COMPONENT(engine::GridLayout);

namespace {

// The world axis each cell axis runs along.
std::array<int, 3> Axes(GridCellSwizzle s) {
    switch (s) {
        case GridCellSwizzle::XYZ:
            return {0, 1, 2};
        case GridCellSwizzle::XZY:
            return {0, 2, 1};
        case GridCellSwizzle::YXZ:
            return {1, 0, 2};
        case GridCellSwizzle::YZX:
            return {1, 2, 0};
        case GridCellSwizzle::ZXY:
            return {2, 0, 1};
        case GridCellSwizzle::ZYX:
            return {2, 1, 0};
    }
    // Reached only by a value outside the enum, which is treated as XYZ.
    return {0, 1, 2};
}

float Axis(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

}  // namespace

void GridLayout::Describe(FieldTable<GridLayout>& t) {
    t.Field("CellSize", &GridLayout::CellSize);
    t.Field("CellGap", &GridLayout::CellGap);
    t.Field("CellSwizzle", &GridLayout::CellSwizzle);
}

Vector3 GridLayout::Swizzle(GridCellSwizzle swizzle, Vector3 world) {
    // YZX gives {1, 2, 0}, so world (5, 6, 7) becomes (6, 7, 5) in cell axes.
    auto a = Axes(swizzle);
    return {Axis(world, a[0]), Axis(world, a[1]), Axis(world, a[2])};
}

Vector3 GridLayout::InverseSwizzle(GridCellSwizzle swizzle, Vector3 cellSpace) {
    auto a = Axes(swizzle);
    float out[3] = {0, 0, 0};
    // Writes to the places Swizzle reads from: for YZX, (6, 7, 5) goes back to (5, 6, 7).
    out[a[0]] = cellSpace.x;
    out[a[1]] = cellSpace.y;
    out[a[2]] = cellSpace.z;
    return {out[0], out[1], out[2]};
}

Grid GridLayout::Cells() const {
    Grid g;
    g.CellSize = CellSize;
    g.CellGap = CellGap;
    return g;
}

Vector3Int GridLayout::WorldToCell(Vector3 worldPosition) const {
    return Cells().WorldToCell(Swizzle(CellSwizzle, worldPosition - transform()->position()));
}

Vector3 GridLayout::CellToWorld(Vector3Int cell) const {
    return transform()->position() + InverseSwizzle(CellSwizzle, Cells().CellToWorld(cell));
}

Vector3 GridLayout::GetCellCenterWorld(Vector3Int cell) const {
    return transform()->position() + InverseSwizzle(CellSwizzle, Cells().GetCellCenterWorld(cell));
}

}  // namespace engine
