// A regular 3D grid of cells anchored at the world origin: cell (0, 0, 0) spans [0, CellSize) on each axis,
// followed by CellGap before the next cell. Maps world positions to cells and back for placement on tiles.
#pragma once

#include "engine/core/Vector.h"
#include "engine/core/VectorInt.h"

namespace engine {

class Grid {
public:
    Vector3 CellSize = Vector3::one();  // world units
    Vector3 CellGap = Vector3::zero();  // world units between neighbouring cells

    // The cell holding the position (floor per axis, so -0.1 is in cell -1); a point in a gap belongs to the
    // cell before it. An axis whose CellSize + CellGap is not positive is logged and maps to cell 0.
    Vector3Int WorldToCell(Vector3 position) const;
    // The cell's min corner.
    Vector3 CellToWorld(Vector3Int cell) const;
    Vector3 GetCellCenterWorld(Vector3Int cell) const;
};

}  // namespace engine
