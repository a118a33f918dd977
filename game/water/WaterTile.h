// One square tile of the sea. The water controller gives it a cell of the grid; every frame the tile stands
// on that cell's corner at its own height, so a fixed set of tiles can follow the camera one cell at a time.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GridLayout.h"
#include "engine/core/Ref.h"
#include "engine/core/VectorInt.h"

namespace Classes::Impl::Water {

class WaterTile : public engine::Behaviour {
public:
    engine::Vector2Int Position;  // the cell (grid x, grid y); meaningful once IsPositionated

    static void Describe(engine::FieldTable<WaterTile>& t);

    bool IsPositionated() const { return isPositionated; }
    void setIsPositionated(bool value) { isPositionated = value; }
    engine::GridLayout* Grid() const { return grid.get(); }
    void setGrid(engine::GridLayout* value) { grid = value; }

    // Puts the tile on its cell's corner, keeping its world height; nothing without a grid or a cell.
    void PlaceOnCell();

    // After the controller has handed out the cells of this frame.
    void LateUpdate() override;

private:
    bool isPositionated = false;
    engine::Ref<engine::GridLayout> grid;
};

}  // namespace Classes::Impl::Water
