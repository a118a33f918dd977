// The completed screen's celebrations: nothing at all while switched off, the test scene on every completion,
// random picks that use every scene before repeating, the fade in and the scene's pieces restarted on the next
// frame, the fade-out that stops the scene, pieces that were off at the start never driven; and the buttons'
// press feedback shrinking the inner content to an absolute target.
#include <gtest/gtest.h>

#include <set>

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/celebrations/UIButtonInnerContentScale.h"
#include "ui/celebrations/UIMLGController.h"

using namespace engine;
using namespace Classes::UI;

namespace {

// Builds a celebration layer whose pieces never start by themselves, so any tween or clip found
// playing was started through the controller.
class CelebrationTest : public tipsy::test::ScreenTest {
protected:
    struct Built {
        UIMLGController* Controller;
        std::vector<UIMLGScene*> Scenes;
    };
    // A layer of `count` scenes, each with a looping tweened picture and a drawn clip, all switched off.
    Built Make(int count, bool enabled = true) {
        GameObject* layer = MakeCanvas(0, "Celebration");
        // The layer stays off until the controller has its settings and all the scenes are below
        // it.
        layer->SetActive(false);
        Built b;
        b.Controller = layer->AddComponent<UIMLGController>();
        b.Controller->IsEnabled = enabled;
        b.Controller->CanvasGroup = layer->AddComponent<CanvasGroup>();
        // The waits in the tests are chosen around these times: 0.35 s outlasts the fade in, 0.1 s
        // falls inside the fade out and a further 0.15 s ends it.
        b.Controller->FadeInTime = 0.3f;
        b.Controller->FadeOutTime = 0.2f;
        for (int i = 0; i < count; ++i) {
            GameObject* root = MakeRect(layer, "Scene" + std::to_string(i), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
                                        {0, 0})
                                   ->gameObject();
            auto* scene = root->AddComponent<UIMLGScene>();
            Image* piece = MakeImage(root, "Piece", {0, 0, 100, 100});
            auto* tween = piece->gameObject()->AddComponent<TweenAnimation>();
            tween->AnimationType = TweenAnimationType::LocalMove;
            tween->EndValue = {0, 100, 0};
            tween->Relative = true;
            tween->Autoplay = false;
            // Loops without end, so the tween can only be found stopped because something stopped
            // it.
            tween->Loops = -1;
            auto* clip = piece->gameObject()->AddComponent<VideoPlayer>();
            clip->Procedural = "confetti";
            clip->PlayOnAwake = false;
            // Only the root is switched off; the piece keeps its own active flag, which sets it
            // apart from a piece that is itself off.
            root->SetActive(false);
            b.Scenes.push_back(scene);
        }
        layer->SetActive(true);
        return b;
    }
    // Passing true includes inactive objects, needed because a scene's root is off before it
    // plays.
    static TweenAnimation* TweenOf(UIMLGScene* s) { return s->GetComponentInChildren<TweenAnimation>(true); }
    static VideoPlayer* ClipOf(UIMLGScene* s) { return s->GetComponentInChildren<VideoPlayer>(true); }
};

TEST_F(CelebrationTest, SwitchedOffItShowsNothingAndTheContinueTapDoesNothing) {
    Built b = Make(2, false);
    // Half-way is neither end of a fade, so any fade that ran would show.
    b.Controller->CanvasGroup->alpha = 0.5f;
    b.Controller->PlayRandomScene();
    b.Controller->PlayScene(b.Scenes[0]);
    Step(3);
    EXPECT_EQ(b.Controller->CurrentScene(), nullptr);
    // Switched on by hand to give the fade out something it could wrongly turn off; the 0.5 s wait
    // is well beyond the 0.2 s fade.
    b.Scenes[1]->gameObject()->SetActive(true);
    b.Controller->StartFadeOut();
    StepSeconds(0.5f);
    EXPECT_TRUE(b.Scenes[1]->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(b.Controller->CanvasGroup->alpha, 0.5f);
}

// Follows one scene through its whole run: chosen at once with the layer at alpha 0, pieces
// running a frame later, full alpha after the fade in, and cleared only when the fade out is over.
TEST_F(CelebrationTest, AScenePlaysAfterAFadeInAndStopsWhenTheLayerHasFadedOut) {
    Built b = Make(1);
    UIMLGScene* s = b.Scenes[0];
    b.Controller->PlayRandomScene();
    EXPECT_EQ(b.Controller->CurrentScene(), s);
    EXPECT_FLOAT_EQ(b.Controller->CanvasGroup->alpha, 0);
    EXPECT_FALSE(TweenOf(s)->IsPlaying()) << "the pieces start on the next frame";
    Step();
    EXPECT_TRUE(TweenOf(s)->IsPlaying());
    EXPECT_TRUE(ClipOf(s)->isPlaying());
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(b.Controller->CanvasGroup->alpha, 1);
    ASSERT_EQ(s->Tweens().size(), 1u);
    ASSERT_EQ(s->VideoPlayers().size(), 1u);

    b.Controller->StartFadeOut();
    StepSeconds(0.1f);
    EXPECT_EQ(b.Controller->CurrentScene(), s) << "still there while the layer fades";
    StepSeconds(0.15f);
    EXPECT_EQ(b.Controller->CurrentScene(), nullptr);
    EXPECT_FALSE(ClipOf(s)->isPlaying());
    EXPECT_FALSE(TweenOf(s)->IsPlaying());
}

TEST_F(CelebrationTest, TheTestSceneAlwaysPlaysAndRandomPicksUseEverySceneBeforeRepeating) {
    Built b = Make(4);
    b.Controller->TestScene = b.Scenes[2];
    for (int i = 0; i < 3; ++i) {
        b.Controller->PlayRandomScene();
        EXPECT_EQ(b.Controller->CurrentScene(), b.Scenes[2]);
        b.Controller->StopCurrentSceneIfNeeded();
    }
    b.Controller->TestScene = {};
    // Four picks from four scenes fill the set only if none comes twice.
    std::set<UIMLGScene*> seen;
    for (int i = 0; i < 4; ++i) {
        b.Controller->PlayRandomScene();
        seen.insert(b.Controller->CurrentScene());
        b.Controller->StopCurrentSceneIfNeeded();
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(b.Controller->Scenes().size(), 4u) << "inactive scenes are found too";
}

TEST_F(CelebrationTest, APieceSwitchedOffAtTheStartIsNeverDriven) {
    Built b = Make(1);
    UIMLGScene* s = b.Scenes[0];
    Image* late = MakeImage(s->gameObject(), "Late", {0, 0, 50, 50});
    auto* lateTween = late->gameObject()->AddComponent<TweenAnimation>();
    lateTween->Autoplay = false;
    late->gameObject()->SetActive(false);
    b.Controller->PlayScene(s);
    // Switched on after PlayScene but before the frame that starts the pieces, so the test shows
    // that the choice of pieces is not made again at that frame.
    late->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(s->Tweens().size(), 1u);
    EXPECT_FALSE(lateTween->IsPlaying());
    EXPECT_TRUE(TweenOf(s)->IsPlaying());
}

TEST_F(CelebrationTest, APressShrinksTheInnerContentAndTheReleaseRestoresIt) {
    GameObject* canvas = MakeCanvas();
    canvas->AddComponent<GraphicRaycaster>();
    Image* face = MakeImage(canvas, "Continue", {100, 100, 400, 200});
    face->gameObject()->AddComponent<Button>();
    Image* inner = MakeImage(face->gameObject(), "Label", {0, 0, 400, 200});
    // The label covers the whole button; without this it could take the press meant for the face.
    inner->raycastTarget = false;
    // A scale other than 1 shows that the press works from the content's own scale: 2 shrinks to
    // 1.6, a factor of 0.8.
    inner->transform()->setLocalScale({2, 2, 1});
    auto* press = face->gameObject()->AddComponent<UIButtonInnerContentScale>();
    EXPECT_EQ(press->InnerContent.get(), inner->gameObject()) << "the first child by default";
    EXPECT_EQ(press->InnerContentDefaultScale(), Vector3(2, 2, 1));
    // The test adds no EventTrigger, so the press component must have brought it.
    ASSERT_NE(face->GetComponent<EventTrigger>(), nullptr);

    // The second round would expose a default scale taken again from shrunken content, since its
    // target would no longer be 1.6.
    for (int round = 0; round < 2; ++round) {
        Input::PointerDown(0, {300, 200});
        StepSeconds(0.1f);
        // Shrinking again by the same factor from 1.6 would end at 1.28.
        Input::PointerDown(0, {300, 200});  // held: a second down must not shrink further
        StepSeconds(0.25f);
        EXPECT_NEAR(inner->transform()->localScale().x, 1.6f, 1e-3f) << "round " << round;
        Input::PointerUp(0, {300, 200});
        StepSeconds(0.2f);
        EXPECT_NEAR(inner->transform()->localScale().x, 2, 1e-3f);
    }
}

}  // namespace
