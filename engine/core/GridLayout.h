// A grid placed in the scene: the engine's Grid cell mapping anchored at its object's world position, with a
// swizzle that says which world axes the cell coordinates run along (XZY lays cells (x, y) on the ground).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Grid.h"

namespace engine {

enum class GridCellSwizzle { XYZ, XZY, YXZ, YZX, ZXY, ZYX };

class GridLayout : public Component {
public:
    Vector3 CellSize = Vector3::one();  // world units, in cell axes
    Vector3 CellGap = Vector3::zero();  // world units between neighbouring cells, in cell axes
    GridCellSwizzle CellSwizzle = GridCellSwizzle::XYZ;

    static void Describe(FieldTable<GridLayout>& t);

    // The object's rotation and scale are not applied: cells stay aligned with the world axes.
    Vector3Int WorldToCell(Vector3 worldPosition) const;
    // The cell's min corner in the world.
    Vector3 CellToWorld(Vector3Int cell) const;
    Vector3 GetCellCenterWorld(Vector3Int cell) const;

    // World axes to cell axes and back.
    static Vector3 Swizzle(GridCellSwizzle swizzle, Vector3 world);
    static Vector3 InverseSwizzle(GridCellSwizzle swizzle, Vector3 cellSpace);

private:
    Grid Cells() const;
};

}  // namespace engine

TIPSY_ENUM_NAMES(engine::GridCellSwizzle, {engine::GridCellSwizzle::XYZ, "XYZ"},
                 {engine::GridCellSwizzle::XZY, "XZY"}, {engine::GridCellSwizzle::YXZ, "YXZ"},
                 {engine::GridCellSwizzle::YZX, "YZX"}, {engine::GridCellSwizzle::ZXY, "ZXY"},
                 {engine::GridCellSwizzle::ZYX, "ZYX"});
