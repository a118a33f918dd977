/*
 * Checks the mapping between positions and integer cells on a grid with no scene object. The
 * distance between neighbouring cells is CellSize plus CellGap, and positions are floored by that
 * pitch. Going back, a cell gives its minimum corner or the centre of its solid part.
 */
#include "engine/core/Grid.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(GridTest, WorldToCellFloorsOnEveryAxis) {
    Grid grid;
    grid.CellSize = Vector3(2, 1, 0.5f);
    struct Case {
        Vector3 world;
        Vector3Int cell;
    };
    // Negative values show the difference from truncation: -0.1 belongs to cell -1, not 0, and
    // -3.5 to -4. An exact boundary belongs to the cell that starts there.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},          {{1.9f, 0.5f, 0.49f}, {0, 0, 0}},
        {{2, 1, 0.5f}, {1, 1, 1}},       {{-0.1f, -0.5f, -0.01f}, {-1, -1, -1}},
        {{-2, -1, -0.5f}, {-1, -1, -1}}, {{-2.01f, -3.5f, 1.2f}, {-2, -4, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(grid.WorldToCell(c.world), c.cell) << c.world;
}

TEST(GridTest, CellToWorldIsTheMinCornerAndCentreRoundTrips) {
    Grid grid;
    grid.CellSize = Vector3(2, 1, 3);
    grid.CellGap = Vector3(0.5f, 0, 1);
    EXPECT_EQ(grid.CellToWorld(Vector3Int(1, 2, -1)), Vector3(2.5f, 2, -4));
    // The centre is half of CellSize from the corner, not half the pitch: x is 2.5 + 1 = 3.5.
    EXPECT_EQ(grid.GetCellCenterWorld(Vector3Int(1, 2, -1)), Vector3(3.5f, 2.5f, -2.5f));
    EXPECT_EQ(grid.WorldToCell(Vector3(2.2f, 0, 3.5f)), Vector3Int(0, 0, 0));  // in the gap after cell 0
    for (int x = -3; x <= 3; ++x) {
        for (int z = -3; z <= 3; ++z) {
            const Vector3Int cell(x, x + z, z);
            EXPECT_EQ(grid.WorldToCell(grid.GetCellCenterWorld(cell)), cell);
        }
    }
}

TEST(GridTest, NonPositivePitchIsLogged) {
    LogCapture capture;
    Grid grid;
    grid.CellSize = Vector3(1, 0, 1);
    // An axis without a usable pitch yields cell 0, avoiding a division by zero, and the other
    // axes are still computed.
    EXPECT_EQ(grid.WorldToCell(Vector3(2.5f, 7, -0.5f)), Vector3Int(2, 0, -1));
    EXPECT_TRUE(
        capture.Contains("Grid.WorldToCell: CellSize + CellGap on y is 0.000000, it must be positive"));
}

}  // namespace
}  // namespace engine
