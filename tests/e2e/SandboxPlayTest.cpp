// The sandbox played: the walker bumps the standing figure, which falls as a ragdoll and comes to rest on
// the floor; the canvas bar fills with the distance walked and its button plays a click. Then the same,
// drawn under SDL's offscreen driver: the canvas is over the scene and the figure lies on the floor.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/HeadlessDriver.h"
#include "engine/app/WindowedDriver.h"
#include "engine/app/sandbox/SandboxHud.h"
#include "engine/app/sandbox/SandboxRagdoll.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/support/GameContent.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

class SandboxPlay : public tipsy::test::SceneTest {
protected:
    void SetUp() override {
        tipsy::test::UseGameContent();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        scene.Clear();
    }
    Transform* Chest() { return scene.Find("Figure/Pelvis/Chest")->transform(); }
};

TEST_F(SandboxPlay, TheBumpedFigureFallsAndRestsOnTheFloor) {
    ASSERT_TRUE(LoadScene("scenes/sandbox.json", scene));
    auto* figure = scene.FindObjectOfType<SandboxRagdoll>();
    auto* hud = scene.FindObjectOfType<SandboxHud>();
    ASSERT_TRUE(figure && hud);
    float standingChest = Chest()->position().y;

    HeadlessDriver idle({.Frames = 60});
    idle.Attach(scene);
    idle.Run(scene);
    EXPECT_FALSE(figure->IsCollapsed()) << "nothing touches it while the walker stands";
    EXPECT_NEAR(Chest()->position().y, standingChest, 0.05f) << "kinematic bones hold the standing pose";

    Input::SetKey(KeyCode::W, true);  // walk straight ahead, into the figure
    HeadlessDriver walk({.Frames = 150});
    walk.Attach(scene);
    walk.Run(scene);
    Input::SetKey(KeyCode::W, false);
    EXPECT_TRUE(figure->IsCollapsed());
    EXPECT_TRUE(log.Contains("SandboxRagdoll: Figure falls over"));

    HeadlessDriver settle({.Frames = 240});
    settle.Attach(scene);
    settle.Run(scene);
    for (Rigidbody* body : figure->gameObject()->GetComponentsInChildren<Rigidbody>()) {
        SCOPED_TRACE(body->gameObject()->name());
        EXPECT_FALSE(body->isKinematic());
        EXPECT_LT(body->velocity().magnitude(), 0.5f) << "at rest";
        EXPECT_GT(body->position().y, 11.5f - 0.05f) << "on the floor, not through it";
    }
    EXPECT_LT(Chest()->position().y, standingChest - 0.4f) << "the chest is down, not standing";

    // The bar shows the distance walked; the button plays its click.
    EXPECT_GT(hud->Walked(), 4.0f);
    EXPECT_NEAR(hud->DistanceBar->fillAmount, hud->Walked() / hud->FullDistance, 1e-4f);
    hud->ClickButton->Click();
    EXPECT_EQ(hud->Clicks(), 1);
    EXPECT_TRUE(hud->ClickSound->isPlaying());
}

TEST(SandboxPlayPicture, CanvasOverTheSceneAndTheFallenFigure) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Time::Reset(true);
    tipsy::test::UseGameContent();
    Input::Reset();
    WindowedOptions o;
    o.VirtualClock = true;
    o.Window.Vsync = false;
    auto driver = std::make_unique<WindowedDriver>(o);
    ASSERT_TRUE(driver->Open()) << "no GL 3.3 window under SDL's offscreen driver";
    auto scene = std::make_unique<Scene>();
    Scene::SetActive(scene.get());
    ASSERT_TRUE(LoadScene("scenes/sandbox.json", *scene));
    driver->Attach(*scene);
    Input::SetKey(KeyCode::W, true);
    for (int i = 0; i < 72; ++i) driver->Frame();  // until just after the bump: the figure falls ahead
    Input::SetKey(KeyCode::W, false);
    for (int i = 0; i < 200; ++i) driver->Frame();
    Screenshot shot;
    driver->Frame(&shot);
    ASSERT_FALSE(shot.empty());

    // The panel: white near the top middle; the button: amber at the bottom right.
    Color32 panel = shot.GetPixel(shot.width() / 2, shot.height() - 12 * shot.height() / 960 - 70 * shot.height() / 960);
    EXPECT_GT(panel.r, 235);
    EXPECT_GT(panel.b, 235);
    Color32 button = shot.GetPixel(shot.width() - 80 * shot.width() / 540, 150 * shot.height() / 960);
    EXPECT_GT(button.r, 200);
    EXPECT_LT(button.b, 80);
    // The fallen chest is drawn where it lies: its red shirt.
    auto* chest = scene->Find("Figure/Pelvis/Chest")->transform();
    EXPECT_LT(chest->position().y, 12.2f);
    Vector3 p = Camera::main()->WorldToScreenPoint(chest->position());
    Color32 shirt = shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_GT(shirt.r, shirt.g + 40) << "red shirt at the chest's place";
    driver.reset();
    scene->Clear();
    Scene::SetActive(nullptr);
    Input::Reset();
}

}  // namespace
