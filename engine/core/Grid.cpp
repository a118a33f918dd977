/*
 * Converts between positions and integer cells, with cells repeating every CellSize + CellGap on
 * each axis.
 */
#include "engine/core/Grid.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

int CellOnAxis(float position, float pitch, char axis) {
    // Negated so that a NaN pitch is refused too.
    if (!(pitch > 0)) {
        Log::Error(std::string("Grid.WorldToCell: CellSize + CellGap on ") + axis + " is " +
                   std::to_string(pitch) + ", it must be positive");
        return 0;
    }
    return static_cast<int>(std::floor(position / pitch));
}

}  // namespace

Vector3Int Grid::WorldToCell(Vector3 position) const {
    const Vector3 pitch = CellSize + CellGap;
    return {CellOnAxis(position.x, pitch.x, 'x'), CellOnAxis(position.y, pitch.y, 'y'),
            CellOnAxis(position.z, pitch.z, 'z')};
}

Vector3 Grid::CellToWorld(Vector3Int cell) const {
    return Vector3::Scale(Vector3(cell), CellSize + CellGap);
}

Vector3 Grid::GetCellCenterWorld(Vector3Int cell) const {
    // Half of CellSize alone, leaving the gap out: size 1 and gap 0.5 put the centre of cell 2 at
    // 3.5.
    return CellToWorld(cell) + CellSize * 0.5f;
}

}  // namespace engine
