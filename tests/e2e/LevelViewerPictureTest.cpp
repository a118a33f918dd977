// The level viewer rendered by the GL backend under SDL's offscreen driver, as `tipsy --scene
// content/scenes/levels.json --level N --screenshot` renders it: a hand-made level shows its chunks over the
// coloured sea with the arrow at the exit, and a generated level shows its chain of joined chunks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "engine/app/WindowedDriver.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Asset.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "game/levels/Chunk.h"
#include "game/levels/ChunkConnection.h"
#include "game/levels/Level.h"
#include "game/levels/viewer/LevelViewer.h"
#include "tests/support/GameContent.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace Classes::Impl::Levels;

namespace {

// What a picture of one level shows, with the screen points of its landmarks taken as it was drawn.
struct LevelPicture {
    Screenshot Shot;
    std::string Showing;
    int Chunks = 0;
    Color32 Sea, FirstFloor, SecondFloor, ExitArrow;
};

Color32 At(const Screenshot& s, Vector3 world) {
    Vector3 p = Camera::main()->WorldToScreenPoint(world);
    return s.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

Vector3 FloorTop(const Chunk& c) {
    Vector3 centre = c.FindFloor()->bounds().center;
    return {centre.x, 11.5f, centre.z};
}

LevelPicture Render(int levelNumber, int frames) {
    LevelPicture out;
    WindowedOptions o;
    o.VirtualClock = true;
    o.Window.Vsync = false;
    auto driver = std::make_unique<WindowedDriver>(o);
    if (!driver->Open()) return out;
    Scene scene;
    Scene::SetActive(&scene);
    if (LoadScene("scenes/levels.json", scene)) {
        auto* viewer = scene.FindObjectOfType<LevelViewer>();
        viewer->LevelNumber = levelNumber;
        driver->Attach(scene);
        for (int i = 0; i < frames - 1; ++i) driver->Frame();
        driver->Frame(&out.Shot);
        Level* level = viewer->CurrentLevel();
        if (level && level->SpawnedChunks.size() >= 2) {
            out.Showing = viewer->Showing();
            out.Chunks = static_cast<int>(level->SpawnedChunks.size());
            const Chunk& first = *level->SpawnedChunks[0];
            const Chunk& second = *level->SpawnedChunks[1];
            // Left of the walker's way, out of his shadow (the sun stands to the upper left).
            out.FirstFloor = At(out.Shot, FloorTop(first) + Vector3(-1.5f, 0, -1.5f));
            out.SecondFloor = At(out.Shot, FloorTop(second) + Vector3(0.5f, 0, 0.5f));
            // In front of the first chunk, over open water at the drawn surface.
            const Bounds b = first.FindFloor()->bounds();
            out.Sea = At(out.Shot, {b.center.x + 1, 10.45f, b.min().z - 2.5f});
            if (first.ActiveOutputConnection && first.ActiveOutputConnection->Triangle)
                out.ExitArrow = At(out.Shot, first.ActiveOutputConnection->Triangle->transform()->position());
        }
    }
    driver.reset();  // the renderer leaves before the scene it draws
    scene.Clear();
    Scene::SetActive(nullptr);
    return out;
}

class LevelViewerPicture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        tipsy::test::UseGameContent();
        handMade = new LevelPicture(Render(0, 120));
        generated = new LevelPicture(Render(10, 120));
    }
    static void TearDownTestSuite() {
        delete handMade;
        delete generated;
        Input::Reset();
    }

    // Green and blue both well above red, neither far above the other.
    static bool Turquoise(Color32 c) { return c.g > c.r + 50 && c.b > c.r + 40 && std::abs(c.g - c.b) < 50; }
    static size_t Colours(const Screenshot& s) {
        std::set<uint32_t> colours;
        for (Color32 c : s.Pixels()) colours.insert(c.r << 16 | c.g << 8 | c.b);
        return colours.size();
    }
    static int Near(const Screenshot& s, Color32 target, int threshold) {
        int n = 0;
        for (Color32 c : s.Pixels())
            n += std::abs(c.r - target.r) + std::abs(c.g - target.g) + std::abs(c.b - target.b) <= threshold;
        return n;
    }

    static inline LevelPicture* handMade = nullptr;
    static inline LevelPicture* generated = nullptr;
};

TEST_F(LevelViewerPicture, AHandMadeLevelShowsItsChunksOverTheColouredSeaWithTheArrow) {
    ASSERT_FALSE(handMade->Shot.empty())
        << "no GL 3.3 window under SDL's offscreen driver, or the scene failed";
    EXPECT_EQ(handMade->Showing, "levels/level-01.json");
    EXPECT_GT(Colours(handMade->Shot), 400u);

    // The first levels' sea is turquoise, and it fills a good part of the picture.
    const Color32 sea = handMade->Sea;
    EXPECT_TRUE(Turquoise(sea)) << int(sea.r) << "," << int(sea.g) << "," << int(sea.b);
    // Lit water, brighter than the camera's clear colour (the sea's deep colour) behind it.
    EXPECT_GT(sea.g, 160);
    EXPECT_GT(Near(handMade->Shot, sea, 60), static_cast<int>(handMade->Shot.Pixels().size() / 10));

    // The first chunk is warm wood, the second (already risen) grass.
    const Color32 wood = handMade->FirstFloor;
    EXPECT_GT(wood.r, 170) << int(wood.r) << "," << int(wood.g) << "," << int(wood.b);
    EXPECT_GT(wood.r, wood.b + 60) << int(wood.r) << "," << int(wood.g) << "," << int(wood.b);
    const Color32 grass = handMade->SecondFloor;
    EXPECT_GT(grass.g, grass.r + 20);
    EXPECT_GT(grass.g, grass.b + 40) << int(grass.r) << "," << int(grass.g) << "," << int(grass.b);

    // The white arrow stands at the first chunk's exit.
    const Color32 arrow = handMade->ExitArrow;
    EXPECT_GT(arrow.r, 215);
    EXPECT_GT(arrow.g, 215);
    EXPECT_GT(arrow.b, 215);
}

TEST_F(LevelViewerPicture, AGeneratedLevelShowsItsChainOverItsOwnSea) {
    ASSERT_FALSE(generated->Shot.empty())
        << "no GL 3.3 window under SDL's offscreen driver, or the scene failed";
    EXPECT_EQ(generated->Showing, "ProceduralLevelsData[10]");
    EXPECT_GE(generated->Chunks, 5);
    EXPECT_GT(Colours(generated->Shot), 400u);

    // Level 10 takes another colour of the cycle than level 0: the evening's blue sea.
    const Color32 sea = generated->Sea;
    EXPECT_GT(sea.b, sea.r + 60) << int(sea.r) << "," << int(sea.g) << "," << int(sea.b);
    EXPECT_GT(sea.b, sea.g + 40) << int(sea.r) << "," << int(sea.g) << "," << int(sea.b);
    const Color32 first = handMade->Sea;
    EXPECT_GT(std::abs(sea.r - first.r) + std::abs(sea.g - first.g) + std::abs(sea.b - first.b), 60);

    // Both joined chunks on show are floors, not sea.
    for (Color32 floor : {generated->FirstFloor, generated->SecondFloor}) {
        const int d = std::abs(floor.r - sea.r) + std::abs(floor.g - sea.g) + std::abs(floor.b - sea.b);
        EXPECT_GT(d, 90) << int(floor.r) << "," << int(floor.g) << "," << int(floor.b);
    }
}

}  // namespace
