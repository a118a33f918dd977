// Sober mode: the main menu's button shows only when an attempt can be bought (level reached, video loaded,
// not sober yet) and follows the video's availability while the menu shows; the reward turns the attempt
// sober, the next launch, restart or main menu ends it; the player's animation hears of it every frame.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/drunk/SoberMode.h"
#include "game/levels/LevelHost.h"
#include "tests/game/characters/PlayerFixture.h"

using namespace engine;
using namespace tipsy::test;
using Classes::Impl::Characters::PlayerHost;
using Classes::Impl::Drunk::SoberMode;
using Classes::Impl::Levels::LevelHost;

namespace {

// The tests steer SoberMode through plain fields: the level number and the video's availability
// are lambdas that read levelNumber and videoLoaded at the moment they are asked, so changing a
// field takes effect at the next update without wiring anything again.
class SoberModeTest : public SceneTest {
protected:
    SoberModeTest() {
        // LevelHost::CallResetSober and PlayerHost::CallIsSoberActive are called without an
        // object, so the scene gets one host of each kind before SoberMode is added.
        scene.CreateGameObject("LevelHost")->AddComponent<LevelHost>();
        auto* host = scene.CreateGameObject("PlayerHost")->AddComponent<PlayerHost>();
        host->CurrentLevelNumber = [this] { return levelNumber; };
        button = scene.CreateGameObject("SoberButton");
        sober = scene.CreateGameObject("Sober")->AddComponent<SoberMode>();
        sober->RWButton = button;
        // The minimum is inclusive: with 3 here, level 3 shows the button and level 2 does not.
        sober->RWButtonMinLevel = 3;
        sober->IsRewardedVideoAvailable = [this] { return videoLoaded; };
        // The fake video finishes nothing by itself. It records the context, marks whether a close
        // callback came with it, and keeps the reward callback so that a test decides when, or
        // whether, the reward arrives.
        sober->ShowRewardedVideo = [this](const std::string& context, std::function<void()> onClosed,
                                          std::function<void()> onRewarded) {
            calls.Add("video " + context + (onClosed ? " with close" : ""));
            reward = onRewarded;
        };
    }

    GameObject* button = nullptr;
    SoberMode* sober = nullptr;
    int levelNumber = 5;
    bool videoLoaded = true;
    CallRecorder calls;
    std::function<void()> reward;
};

TEST_F(SoberModeTest, TheButtonShowsOnlyFromItsLevelWithAVideoAndWhileNotSober) {
    struct Case {
        int Level;
        bool Video;
        bool Sober;
        bool Shown;
    };
    // The second row is the boundary level; each of the last three breaks exactly one of the three
    // conditions, so a dropped condition fails its own row.
    const Case cases[] = {{5, true, false, true},
                          {3, true, false, true},
                          {2, true, false, false},
                          {5, false, false, false},
                          {5, true, true, false}};
    for (const Case& c : cases) {
        levelNumber = c.Level;
        videoLoaded = c.Video;
        // One SoberMode serves all rows, so each row sets all three inputs before asking for the
        // update by hand.
        sober->SetIsActive(c.Sober);
        sober->UpdateRWButton();
        EXPECT_EQ(button->activeSelf(), c.Shown)
            << "level " << c.Level << (c.Video ? ", video" : ", no video") << (c.Sober ? ", sober" : "");
    }
}

TEST_F(SoberModeTest, WhileTheMenuShowsTheButtonAppearsWithinAFewTenthsOfAVideoLoading) {
    videoLoaded = false;
    sober->OnMainMenuShow();
    EXPECT_FALSE(button->activeSelf());
    StepSeconds(1);
    EXPECT_FALSE(button->activeSelf());
    videoLoaded = true;
    // Slightly more than one 0.3 s interval, so an update falls inside it wherever the timer stood
    // when the video loaded.
    StepSeconds(0.31f);
    EXPECT_TRUE(button->activeSelf()) << "the next update, 0.3 s apart";
    sober->OnMainMenuHide();
    videoLoaded = false;
    // A second covers three intervals. Had updates gone on, the missing video would have hidden
    // the button.
    StepSeconds(1);
    EXPECT_TRUE(button->activeSelf()) << "no updates once the menu hides";
}

TEST_F(SoberModeTest, TheRewardMakesTheAttemptSoberAndHidesTheButtonAClosedVideoDoesNot) {
    sober->OnMainMenuShow();
    ASSERT_TRUE(button->activeSelf());
    sober->OnRWClick();
    // The exact match also proves the missing callback: with one, the fake would have recorded
    // "video PlaySober with close".
    EXPECT_EQ(calls.Calls, std::vector<std::string>{"video PlaySober"}) << "no close callback";
    EXPECT_FALSE(sober->IsActive()) << "nothing before the reward";
    ASSERT_TRUE(reward);
    reward();
    EXPECT_TRUE(sober->IsActive());
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(PlayerHost::CallIsSoberActive()) << "the player walks sober";
    // The menu still shows and the video is still loaded, so across these updates only the sober
    // state can keep the button hidden.
    StepSeconds(1);
    EXPECT_FALSE(button->activeSelf()) << "stays hidden after the reward";
}

// The level resets sober mode at every launch and restart (a death in a sober attempt ends it); so does the
// next main menu.
TEST_F(SoberModeTest, ALaunchARestartOrTheMainMenuEndsTheSoberAttempt) {
    sober->SetIsActive(true);
    // Going through the level host instead of calling ResetSober directly also proves that
    // SoberMode is hooked up to the host.
    LevelHost::CallResetSober();
    EXPECT_FALSE(sober->IsActive()) << "launch or restart";
    sober->SetIsActive(true);
    sober->OnMainMenuShow();
    EXPECT_FALSE(sober->IsActive()) << "main menu";
    EXPECT_TRUE(button->activeSelf()) << "and the button is offered again";
}

TEST_F(SoberModeTest, WithoutAnAdServiceTheButtonStaysHiddenAndAClickSaysWhy) {
    // Calling an empty std::function throws, so SoberMode has to test both hooks before using
    // them. The level stays at 5, which leaves the service as the one thing missing.
    sober->IsRewardedVideoAvailable = nullptr;
    sober->ShowRewardedVideo = nullptr;
    sober->OnMainMenuShow();
    EXPECT_FALSE(button->activeSelf());
    sober->OnRWClick();
    EXPECT_FALSE(sober->IsActive());
    EXPECT_EQ(log.Count("SoberMode: no rewarded video service; the attempt stays drunk"), 1);
}

TEST_F(SoberModeTest, ThePlayersAnimationHearsWhetherTheAttemptIsSober) {
    NameGameLayers();
    CharacterRig rig = BuildCharacterRig(scene, "Player", {0, 11.5f, 0});
    auto* player = AddPlayer(rig);
    rig.Activate();
    Animator* animator = player->AnimationStateMachine();
    ASSERT_NE(animator, nullptr);
    sober->SetIsActive(true);
    Step();
    EXPECT_TRUE(animator->GetBool(SoberMode::PlayerAnimatorProperty()));
    // No Step follows, so the animator's flag must be written inside ResetSober itself.
    sober->ResetSober();
    EXPECT_FALSE(animator->GetBool(SoberMode::PlayerAnimatorProperty())) << "at once, not next frame";
}

}  // namespace
