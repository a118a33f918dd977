// The small scene components: the sprite's drop shadow, unparenting, disabling on device, a steady force,
// showing a video player's picture on images, and the canvas walked through its screen-space modes.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"
#include "game/fade/DisableOnDevice.h"
#include "game/fade/RigidbodyAddForce.h"
#include "game/fade/SpriteRendererDropShadow.h"
#include "game/fade/UICanvasConvertToScreenSpace.h"
#include "game/fade/Unparent.h"
#include "game/fade/VideoPlayerToRawImage.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace Classes::Impl::Fade;

namespace {

// Nothing is added to the shared fixture; the name only groups the tests, each of which gets a
// fresh scene.
class SceneComponentsTest : public tipsy::test::SceneTest {};

TEST_F(SceneComponentsTest, DropShadowFollowsItsSpriteAndAnimatesAway) {
    GameObject* sign = scene.CreateGameObject("Arrow");
    // The rotation is not the identity, so the check that the shadow shares it means something.
    sign->transform()->setRotation(Quaternion::Euler(90, 30, 0));
    auto* sprite = sign->AddComponent<SpriteRenderer>();
    sprite->Sprite = Texture2D::Disc();
    sprite->SortingOrder = 4;
    auto* shadow = sign->AddComponent<SpriteRendererDropShadow>();
    shadow->ShadowOffset = {0.1f, -0.2f};
    shadow->ShadowAlpha = 0.5f;
    Step();

    GameObject* copy = shadow->ShadowObject();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "ArrowShadow");
    EXPECT_EQ(copy->transform()->parent(), sign->transform());
    auto* drawn = copy->GetComponent<SpriteRenderer>();
    EXPECT_EQ(drawn->Sprite, sprite->Sprite);
    // One below the sprite's 4, so the shadow is drawn behind it.
    EXPECT_EQ(drawn->SortingOrder, 3);
    EXPECT_EQ(drawn->Color, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(copy->transform()->localPosition(), Vector3(0.1f, -0.2f, 0));
    EXPECT_EQ(copy->transform()->rotation(), sign->transform()->rotation());

    sprite->setEnabled(false);
    // The shadow copies the sprite's enabled state once a frame, so the change needs a step to
    // show.
    Step();
    EXPECT_FALSE(drawn->enabled());
    sprite->setEnabled(true);

    shadow->HideAnimated(0.5f, Ease::Linear);
    // Runs past the 0.5 s tween to its end. Hiding also draws the offset in to zero, so showing
    // again has to take both targets from ShadowAlpha and ShadowOffset, not from the copy's
    // current state.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(drawn->Color.a, 0);
    EXPECT_EQ(copy->transform()->localPosition(), Vector3::zero());
    shadow->ShowAnimated(0.5f, Ease::Linear);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(drawn->Color.a, 0.5f);
    EXPECT_EQ(copy->transform()->localPosition(), Vector3(0.1f, -0.2f, 0));
}

TEST_F(SceneComponentsTest, UnparentKeepsTheWorldPlacement) {
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->transform()->setPosition({3, 4, 5});
    parent->transform()->setRotation(Quaternion::Euler(0, 90, 0));
    GameObject* child = scene.CreateGameObject("Child", parent->transform());
    // Under a parent at (3, 4, 5) turned 90 degrees, this puts the child at (3, 4, 4) in the
    // world. Keeping the local values on detaching would make it jump to (1, 0, 0).
    child->transform()->setLocalPosition({1, 0, 0});
    const Vector3 world = child->transform()->position();
    child->AddComponent<Unparent>();
    // No frame runs in between: the child is detached as soon as the component is added to an
    // active object.
    EXPECT_EQ(child->transform()->parent(), nullptr);
    EXPECT_NEAR(Vector3::Distance(child->transform()->position(), world), 0, 1e-5f);
}

TEST_F(SceneComponentsTest, DisableOnDeviceSwitchesItsBehaviourOff) {
    GameObject* go = scene.CreateGameObject("Tool");
    // The object stays inactive while it is wired up, so BehaviourToDisable is set before the
    // component wakes and acts on it.
    go->SetActive(false);
    auto* target = go->AddComponent<SpriteRenderer>();
    go->AddComponent<DisableOnDevice>()->BehaviourToDisable = target;
    go->SetActive(true);
    EXPECT_FALSE(target->enabled());
}

TEST_F(SceneComponentsTest, RigidbodyAddForcePushesAlongTheObjectsForwardEveryFrame) {
    GameObject* go = scene.CreateGameObject("Boat");
    // Turns the object's forward onto world +X, which is why the speed is expected there and not
    // on Z.
    go->transform()->setRotation(Quaternion::Euler(0, 90, 0));
    go->AddComponent<BoxCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    body->setUseGravity(false);
    auto* push = go->AddComponent<RigidbodyAddForce>();
    push->Force = 2;
    // As an acceleration the push does not depend on the body's mass: 2 for 1 s gives a speed of
    // 2. The tolerance allows for two steps of 0.02 s, worth 0.04 each.
    push->ForceMode = ForceMode::Acceleration;
    StepSeconds(1, 0.02f);
    EXPECT_NEAR(body->velocity().x, 2, 0.1f);
    EXPECT_NEAR(body->velocity().z, 0, 1e-3f);
}

TEST_F(SceneComponentsTest, ImagesShowTheVideoPictureOnlyWhileThereIsOne) {
    GameObject* go = scene.CreateGameObject("Hearts");
    go->SetActive(false);
    auto* player = go->AddComponent<VideoPlayer>();
    player->Procedural = "hearts-loop";
    player->PlayOnAwake = false;
    auto* own = go->AddComponent<Image>();
    auto* other = scene.CreateGameObject("Other")->AddComponent<Image>();
    auto* link = go->AddComponent<VideoPlayerToRawImage>();
    link->Targets.emplace_back(other);
    // The first call adds the object's own image beside the other one; the second must find it
    // there and not add it again.
    link->OnValidate();
    link->OnValidate();
    ASSERT_EQ(link->Targets.size(), 2u) << "its own image once";
    go->SetActive(true);

    Step();
    EXPECT_FALSE(own->enabled());
    EXPECT_FALSE(other->enabled());
    player->Play();
    // The picture need not be there in the frame that starts playback, so a few frames pass before
    // it is read.
    Step(3);
    ASSERT_TRUE(player->texture());
    EXPECT_TRUE(own->enabled());
    EXPECT_TRUE(other->enabled());
    ASSERT_TRUE(own->sprite);
    EXPECT_EQ(own->sprite, other->sprite);
    EXPECT_EQ(own->sprite->width(), player->texture()->Width);
    EXPECT_EQ(own->sprite, player->texture()->Picture) << "the player's own picture, not a copy";
    player->Stop();
    Step();
    EXPECT_FALSE(own->enabled());
}

TEST_F(SceneComponentsTest, CanvasBecomesAnOverlayThenACameraCanvasATenthOfASecondApart) {
    using Mode = Canvas::RenderMode;
    GameObject* hud = scene.CreateGameObject("Hud");
    auto* canvas = hud->AddComponent<Canvas>();
    // Starting in camera mode makes the first switch visible, and the return to camera mode then
    // proves that the second one happened.
    canvas->renderMode = Mode::ScreenSpaceCamera;
    hud->AddComponent<UICanvasConvertToScreenSpace>();
    Step();  // its first frame starts the clock
    StepSeconds(0.05f);
    EXPECT_EQ(canvas->renderMode, Mode::ScreenSpaceCamera);
    StepSeconds(0.1f);  // 0.15 s: past the first switch, before the second
    EXPECT_EQ(canvas->renderMode, Mode::ScreenSpaceOverlay);
    // Now 0.25 s in, past the second switch at 0.2 s.
    StepSeconds(0.1f);
    EXPECT_EQ(canvas->renderMode, Mode::ScreenSpaceCamera);

    // Capturing starts before the component is added, so the message is caught whether it is
    // written on adding or in the first frame.
    LogCapture log;
    scene.CreateGameObject("Plain")->AddComponent<UICanvasConvertToScreenSpace>();
    Step();
    EXPECT_TRUE(log.Contains("UICanvasConvertToScreenSpace: Plain has no Canvas"));
}

}  // namespace
