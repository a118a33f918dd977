// A grid in the scene: cells follow the swizzled world axes from the object's position.
#include <gtest/gtest.h>

#include "engine/core/GridLayout.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

class GridLayoutTest : public tipsy::test::SceneTest {};

TEST_F(GridLayoutTest, XzyLaysCellsOnTheGroundFromTheObjectsPosition) {
    GameObject* go = scene.CreateGameObject("Grid");
    go->transform()->setPosition({100, 5, -20});
    auto* grid = go->AddComponent<GridLayout>();
    grid->CellSize = {10, 10, 1};
    grid->CellSwizzle = GridCellSwizzle::XZY;

    // The offset from the object is (25, 35, 15); XZY reorders it to (25, 15, 35), and dividing by
    // the cell size gives (2, 1, 35). Height therefore lands in the cell's z.
    EXPECT_EQ(grid->WorldToCell({125, 40, -5}), Vector3Int(2, 1, 35));
    EXPECT_EQ(grid->WorldToCell({99, 5, -21}), Vector3Int(-1, -1, 0));
    EXPECT_EQ(grid->CellToWorld({2, 1, 0}), Vector3(120, 5, -10));
    // Half a cell is (5, 5, 0.5) in grid order, which becomes (5, 0.5, 5) in world order before
    // the position is added.
    EXPECT_EQ(grid->GetCellCenterWorld({0, 0, 0}), Vector3(105, 5.5f, -15));
}

TEST_F(GridLayoutTest, EverySwizzleInvertsItself) {
    // Three different components make any misplaced axis visible. YZX and ZXY undo each other
    // rather than themselves, so they would fail if the inverse merely repeated the swizzle.
    Vector3 v(1, 2, 3);
    for (auto s : {GridCellSwizzle::XYZ, GridCellSwizzle::XZY, GridCellSwizzle::YXZ, GridCellSwizzle::YZX,
                   GridCellSwizzle::ZXY, GridCellSwizzle::ZYX})
        EXPECT_EQ(GridLayout::InverseSwizzle(s, GridLayout::Swizzle(s, v)), v);
    EXPECT_EQ(GridLayout::Swizzle(GridCellSwizzle::YZX, v), Vector3(2, 3, 1));
}

}  // namespace
