/*
 * Turns a tile's assigned cell into a world position late in each frame.
 */
#include "game/water/WaterTile.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace Classes::Impl::Water {

void WaterTile::Describe(engine::FieldTable<WaterTile>&) {}

void WaterTile::PlaceOnCell() {
    if (!grid || !isPositionated) return;
    engine::Vector3 corner = grid->CellToWorld({Position.x, Position.y, 0});
    engine::Vector3 p = transform()->position();
    // The cell's corner supplies x and z only, so the tile's own height survives every move.
    transform()->setPosition({corner.x, p.y, corner.z});
}

void WaterTile::LateUpdate() {
    PlaceOnCell();
}

}  // namespace Classes::Impl::Water

TIPSY_COMPONENT(Classes::Impl::Water::WaterTile);
