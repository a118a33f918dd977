// The sea: tiles handed the cells around the camera (and only the tiles that fell out of the block moving),
// the colour cycle by level number, gradients running on real time, and the light's tint.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GridLayout.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Material.h"
#include "game/levels/LevelHost.h"
#include "game/water/WaterController.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using Classes::Impl::Levels::LevelHost;
using Classes::Impl::Water::WaterController;
using Classes::Impl::Water::WaterTile;
using WaterColor = WaterController::WaterColor;

namespace {

// The grid and PutCameraInCell share this size, so cell numbers in the tests turn into world
// positions the same way. The literal 40 and 80 in the tile corner test depend on it.
constexpr float CellSize = 40;

// Builds a host, a camera and a light for each test; MakeWater adds the sea. The host is wired
// through lambdas, so a test drives the controller by moving the camera or assigning levelNumber
// and then calling Step().
class WaterTest : public tipsy::test::SceneTest {
protected:
    WaterTest() {
        GameObject* hostObject = scene.CreateGameObject("Host");
        host = hostObject->AddComponent<LevelHost>();
        camera = scene.CreateGameObject("Camera");
        // The reference is tested on each call, so the host gets null instead of a transform once
        // it is empty.
        host->CameraTransform = [c = Ref<GameObject>(camera)] { return c ? c->transform() : nullptr; };
        // Reads the member at call time: assigning levelNumber is enough to change level, with no
        // rebuilding.
        host->SpawnedLevelNumber = [this] { return levelNumber; };

        GameObject* sun = scene.CreateGameObject("Sun");
        light = sun->AddComponent<Light>();
        // Not plain white, so a light put back to its own colour can be told from one reset to
        // white.
        light->Color = Color(1, 0.9f, 0.8f, 1);
    }

    // A controller with `tileCount` tiles under it at height 11.35 and a grid of 40-unit cells on the ground.
    WaterController* MakeWater(int tileCount = 9) {
        GameObject* water = scene.CreateGameObject("Water");
        // Kept inactive until the tiles, material and light are assigned, so whatever the
        // controller does on activation finds them in place.
        water->SetActive(false);
        water->transform()->setPosition({0, 11.35f, 0});
        auto* controller = water->AddComponent<WaterController>();
        GameObject* gridObject = scene.CreateGameObject("Grid", water->transform());
        auto* grid = gridObject->AddComponent<GridLayout>();
        grid->CellSize = {CellSize, CellSize, 1};
        // Maps a cell's second axis to world z, which is why cell (1, 2) has its corner at x 40, z
        // 80.
        grid->CellSwizzle = GridCellSwizzle::XZY;
        // The grid hangs under the water at height 11.35, so it is put back at the world origin,
        // where cell (0, 0) has its corner.
        gridObject->transform()->setPosition({0, 0, 0});
        for (int i = 0; i < tileCount; ++i) {
            GameObject* t = scene.CreateGameObject("Tile" + std::to_string(i), water->transform());
            controller->Tiles.emplace_back(t->AddComponent<WaterTile>());
        }
        controller->WaterMaterial = std::make_shared<Material>("Water");
        controller->Light = light;
        water->SetActive(true);
        return controller;
    }

    // Keeps list order: entry i is the cell of tile i, which the tests on assignment order rely
    // on.
    static std::vector<Vector2Int> Cells(const WaterController& w) {
        std::vector<Vector2Int> out;
        for (auto& t : w.Tiles) out.push_back(t->Position);
        return out;
    }

    // The offsets 5 and 7 keep the camera clear of cell borders. Cell (2, 5) gives x 85 and z 207.
    void PutCameraInCell(int x, int y) {
        camera->transform()->setPosition({x * CellSize + 5, 33, y * CellSize + 7});
    }

    // Sets the colour and leaves the rest at the defaults, which the tests need to mean a fixed
    // colour that does not tint the light.
    static WaterColor Plain(Color c) {
        WaterColor w;
        w.Color = c;
        return w;
    }

    LevelHost* host = nullptr;
    GameObject* camera = nullptr;
    Light* light = nullptr;
    int levelNumber = 0;
};

TEST_F(WaterTest, FirstFrameHandsTileIThePivotsTargetCellI) {
    PutCameraInCell(2, 5);
    WaterController* water = MakeWater();
    Step();
    // The block is centred one cell further along the grid's second axis than the camera's cell.
    EXPECT_EQ(Cells(*water), WaterController::TargetCells({2, 6}));
    // Literal cells as well, so that a changed order inside TargetCells fails here although the
    // comparison above would still hold. The centre comes first; tile 4, for instance, gets the
    // centre plus (1, 1).
    std::vector<Vector2Int> expected = {{2, 6}, {1, 6}, {3, 6}, {1, 7}, {3, 7},
                                        {3, 5}, {1, 5}, {2, 5}, {2, 7}};
    EXPECT_EQ(Cells(*water), expected);
    for (auto& t : water->Tiles) EXPECT_TRUE(t->IsPositionated());
}

TEST_F(WaterTest, TilesStandOnTheirCellsCornerAtTheirOwnHeight) {
    PutCameraInCell(0, 0);
    WaterController* water = MakeWater();
    // x and z lie on no cell corner, so the test sees both replaced while y stays.
    water->Tiles[4]->transform()->setPosition({3, 11.35f, -8});
    Step();
    // Tile 4 has cell (1, 2): its corner is at x 40, z 80.
    Vector3 p = water->Tiles[4]->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 40);
    EXPECT_FLOAT_EQ(p.y, 11.35f);
    EXPECT_FLOAT_EQ(p.z, 80);
}

// The centre goes from (0, 1) to (0, 2), so rows 0 to 2 become rows 1 to 3: six cells are in both
// blocks, and only the three tiles of row 0 may move.
TEST_F(WaterTest, AStepAlongTheSecondAxisMovesTheRowLeftBehindToTheRowAhead) {
    PutCameraInCell(0, 0);
    WaterController* water = MakeWater();
    Step();
    auto before = Cells(*water);
    PutCameraInCell(0, 1);
    Step();
    auto after = Cells(*water);
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) continue;
        ++moved;
        EXPECT_EQ(before[i].y, 0) << "tile " << i << " was not on the row left behind";
        EXPECT_EQ(after[i].y, 3) << "tile " << i << " did not go to the row ahead";
    }
    EXPECT_EQ(moved, 3);
    // The free tiles take the missing cells in target order: (-1, 3), (1, 3), then (0, 3).
    EXPECT_EQ(after[5], Vector2Int(-1, 3));  // was (1, 0)
    EXPECT_EQ(after[6], Vector2Int(1, 3));   // was (-1, 0)
    EXPECT_EQ(after[7], Vector2Int(0, 3));   // was (0, 0)
}

// Columns -1 to 1 become 0 to 2 and rows 0 to 2 become 1 to 3. The blocks share two columns and
// two rows, four cells, so five of the nine tiles have to move.
TEST_F(WaterTest, ADiagonalStepMovesFiveTilesAndStillCoversTheBlock) {
    PutCameraInCell(0, 0);
    WaterController* water = MakeWater();
    Step();
    auto before = Cells(*water);
    PutCameraInCell(1, 1);
    Step();
    auto after = Cells(*water);
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i) moved += before[i] == after[i] ? 0 : 1;
    EXPECT_EQ(moved, 5);
    // A count of exactly one per target cell rules out both a gap and two tiles on one cell.
    for (Vector2Int cell : WaterController::TargetCells({1, 2}))
        EXPECT_EQ(std::count(after.begin(), after.end(), cell), 1) << cell.x << "," << cell.y;
}

TEST_F(WaterTest, SpareTilesBeyondNineStayWithoutACell) {
    PutCameraInCell(0, 0);
    WaterController* water = MakeWater(11);
    Step();
    EXPECT_FALSE(water->Tiles[9]->IsPositionated());
    EXPECT_FALSE(water->Tiles[10]->IsPositionated());
    // The second step is the telling one: a spare has no cell, so it is as free as a tile left
    // behind and could be picked in its place.
    PutCameraInCell(0, 1);
    Step();
    // Free tiles are taken in list order: the three left behind come before the spares.
    EXPECT_EQ(water->Tiles[5]->Position, Vector2Int(-1, 3));
    EXPECT_EQ(water->Tiles[6]->Position, Vector2Int(1, 3));
    EXPECT_EQ(water->Tiles[7]->Position, Vector2Int(0, 3));
    EXPECT_FALSE(water->Tiles[9]->IsPositionated());
    EXPECT_FALSE(water->Tiles[10]->IsPositionated());
}

// Levels 0 and 1 take the first colour; from level 2 on the index is the level modulo the four
// colours, so level 5 gives 1 and level 4 is back at 0.
TEST_F(WaterTest, ColoursCycleByTheSpawnedLevelNumberAfterTheFirstLevels) {
    WaterController* water = MakeWater();
    const Color colours[] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), Color(1, 1, 0, 1)};
    for (Color c : colours) water->Colors.push_back(Plain(c));
    struct Case {
        int level;
        int colour;
    };
    // The last two are numbers a float rounds to a neighbour.
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 2}, Case{3, 3}, Case{4, 0}, Case{5, 1}, Case{9, 1},
                   Case{16777217, 1}, Case{805306691, 3}}) {
        // As floats, 16777217 becomes 16777216 and 805306691 becomes 805306688, both multiples of
        // four, so a float remainder would pick colour 0 instead of 1 and 3.
        levelNumber = c.level;
        Step();
        // Compares addresses: CurrentColor points into Colors itself, so the list must not grow
        // while such a pointer is in use.
        EXPECT_EQ(water->CurrentColor(), &water->Colors[c.colour]) << "level " << c.level;
        EXPECT_EQ(water->WaterMaterial->GetColor("_Color"), colours[c.colour]) << "level " << c.level;
        EXPECT_EQ(water->WaterMaterial->GetColor("_DeepColor"), colours[c.colour]) << "level " << c.level;
    }
}

// With two colours a plain remainder would give levels 1 and 3 the second one. Level 5 then takes
// 5 % 2 = 1, which shows that the count runs from level 0 and not from FirstColorLevels. No Step
// is needed, as CurrentColor looks up the level when called.
TEST_F(WaterTest, LevelsBelowFirstColorLevelsUseTheFirstColourWhateverTheCount) {
    WaterController* water = MakeWater();
    water->FirstColorLevels = 5;
    water->Colors = {Plain(Color(1, 0, 0, 1)), Plain(Color(0, 1, 0, 1))};
    for (int level = 0; level < 5; ++level) {
        levelNumber = level;
        EXPECT_EQ(water->CurrentColor(), &water->Colors[0]) << "level " << level;
    }
    levelNumber = 5;
    EXPECT_EQ(water->CurrentColor(), &water->Colors[1]);
}

TEST_F(WaterTest, TestColorOnlyWinsAndAnEmptyListGivesNoColour) {
    WaterController* water = MakeWater();
    EXPECT_EQ(water->CurrentColor(), nullptr);
    Color before = water->WaterMaterial->GetColor("_Color");
    Step();
    EXPECT_EQ(water->WaterMaterial->GetColor("_Color"), before);
    // Colors is still empty here, so the test colour has to work without any list.
    water->TestColorOnly = true;
    water->TestColor = Plain(Color(0.2f, 0.4f, 0.6f, 1));
    Step();
    EXPECT_EQ(water->WaterMaterial->GetColor("_Color"), Color(0.2f, 0.4f, 0.6f, 1));
}

// Time times speed gives the place on the gradient, which turns round at 1: second 1 gives 0.5,
// second 3 gives 1.5 and so 0.5 again on the way back.
TEST_F(WaterTest, AGradientAtHalfSpeedRunsToItsEndInTwoSecondsAndBackInTwoMore) {
    WaterColor g;
    g.Type = WaterColor::WaterColorType::Gradient;
    g.GradientSpeed = 0.5f;
    g.Gradient.SetKeys({{Color(1, 0, 0, 1), 0}, {Color(0, 0, 1, 1), 1}}, {{1, 0}, {1, 1}});
    Time::Reset(true);
    // Advances the clock by the difference to the wanted second, so calls must go forward in time.
    auto at = [&](float seconds) {
        Time::AdvanceRealtime(seconds - Time::realtimeSinceStartup());
        return g.GetColor();
    };
    auto near = [](Color a, Color b) {
        return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
    };
    EXPECT_TRUE(near(at(0), Color(1, 0, 0, 1)));
    EXPECT_TRUE(near(at(1), Color(0.5f, 0, 0.5f, 1)));
    EXPECT_TRUE(near(at(2), Color(0, 0, 1, 1)));
    EXPECT_TRUE(near(at(3), Color(0.5f, 0, 0.5f, 1)));
    EXPECT_TRUE(near(at(4), Color(1, 0, 0, 1)));
}

TEST_F(WaterTest, AColourWithoutTintPutsTheLightBackToItsColourAtCreation) {
    WaterController* water = MakeWater();
    Color original = light->Color;
    WaterColor tinted = Plain(Color(1, 0.6f, 0.5f, 1));
    tinted.HasCustomLightColor = true;
    tinted.CustomLightColor = Color(1, 0.5f, 0.7f, 1);
    // With no first levels the index is the level modulo two from the start: level 1 is the tinted
    // colour, level 2 the plain one.
    water->FirstColorLevels = 0;
    water->Colors = {Plain(Color(0, 1, 1, 1)), tinted};
    levelNumber = 1;
    Step();
    EXPECT_EQ(light->Color, Color(1, 0.5f, 0.7f, 1));
    // The stored default must not follow the tint, or there would be nothing to go back to at
    // level 2.
    EXPECT_EQ(water->defaultLightColor(), original);
    levelNumber = 2;
    Step();
    EXPECT_EQ(light->Color, original);
}

TEST_F(WaterTest, WithAnEnvironmentTheFogAndTheSkyTakeTheDeepColourOfEachLevelsSea) {
    WaterController* water = MakeWater();
    auto* env = scene.CreateGameObject("Environment")->AddComponent<RenderSettings>();
    auto* view = camera->AddComponent<Camera>();
    // The expected colours are the deep colour times this tint, channel by channel: (0.2, 0.8,
    // 0.6) becomes (0.1, 0.2, 0.6). A tint of white would not show whether it is applied.
    water->WaterMaterial->SetColor("_DeepTint", Color(0.5f, 0.25f, 1, 1));
    water->FirstColorLevels = 0;
    water->Colors = {Plain(Color(0.2f, 0.8f, 0.6f, 1)), Plain(Color(0.4f, 0.4f, 0.8f, 1))};
    const Color fogBefore = env->FogColor;
    // Run before Environment is assigned, although a RenderSettings already exists in the scene:
    // the controller must not pick it up by itself.
    Step();
    EXPECT_EQ(env->FogColor, fogBefore) << "without the reference the fog is the scene's own";

    water->Environment = env;
    struct Case {
        int level;
        Color deep;
    };
    for (Case c : {Case{0, Color(0.1f, 0.2f, 0.6f, 1)}, Case{1, Color(0.2f, 0.1f, 0.8f, 1)}}) {
        levelNumber = c.level;
        Step();
        EXPECT_EQ(env->FogColor, c.deep) << "level " << c.level;
        EXPECT_EQ(view->BackgroundColor, c.deep) << "level " << c.level;
    }
}

}  // namespace
