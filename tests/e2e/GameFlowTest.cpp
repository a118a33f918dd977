// The whole game on its main scene, headless on the virtual clock: a fresh install, the start-up chain and
// its timing, the first touch, a death and the restart at its chunk, a completion and the continue to the
// next level, remote A/B values and a custom level order fetched from a local server, and a game that ends
// on the completed screen resuming at the next level.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/app/HeadlessDriver.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/ServiceSettings.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/config/XConfig.h"
#include "framework/storage/PersistentInt.h"
#include "game/autopilot/Thumb.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerHost.h"
#include "game/controller/GameController.h"
#include "game/levels/Chunk.h"
#include "game/levels/ChunkConnection.h"
#include "game/levels/Level.h"
#include "sdk/AnalyticsController.h"
#include "tests/support/GameContent.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDirectory.h"
#include "ui/UIController.h"
#include "ui/UIScreens.h"
#include "ui/indicators/UIStarsContainer.h"

using namespace engine;
using Classes::Impl::GameController;
using Classes::Impl::GameState;
using Classes::Impl::Autopilot::Thumb;
using Classes::Impl::Characters::Player;
using Classes::Impl::Levels::Level;
using Classes::UI::UIController;

namespace {

// Serves both as the driver's frame time and as RunUntil's measure for turning seconds into
// frames, so the two cannot drift apart.
constexpr float Frame = 1.0f / 60.0f;

// One run of the game: the main scene in a data directory that outlives it.
class Game {
public:
    // The paths are redirected before the scene loads, so nothing read during loading comes from
    // elsewhere. A constructor cannot return a result, so it is kept in loaded for the test to
    // check.
    explicit Game(const std::filesystem::path& data) {
        DataDirectory::SetOverride(data);
        SettingsStore::SetDefaultPath(data / "settings.db");
        Scene::SetActive(&scene);
        loaded = LoadScene("scenes/main.json", scene);
        driver.Attach(scene);
    }
    // Ends the run but leaves the files: the directory belongs to the fixture, so a second Game on
    // the same path finds what the first one stored.
    ~Game() {
        SettingsStore::SetDefaultPath({});
        DataDirectory::SetOverride("");
    }

    void Step() { driver.Frame(); }
    // Frames until `done` holds or `seconds` of game time have gone; whether it held.
    bool RunUntil(const std::function<bool()>& done, float seconds, bool waitForNetwork = false) {
        // The time limit is a count of frames, so 5 s is about 300 steps however fast the machine
        // is.
        for (int i = 0; i < static_cast<int>(seconds / Frame); ++i) {
            // Tested before each step, so a condition that already holds costs no frame; the
            // return after the loop tests once more, for the last step.
            if (done()) return true;
            // The virtual clock runs ahead of real time, so the servers' threads need real pauses
            // to answer in: 10 s of game time is about 600 frames and at least 1.2 s of waiting.
            if (waitForNetwork) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Step();
        }
        return done();
    }
    GameController* Controller() { return GameController::Instance(); }
    Level* CurrentLevel() { return Controller()->CurrentLevel(); }
    // A null screen counts as not shown, and so does one whose own object is active under a hidden
    // parent.
    bool Shows(Behaviour* screen) { return screen && screen->gameObject()->activeInHierarchy(); }
    bool MainMenuShows() { return Shows(UIController::Instance()->UIMainMenu.get()); }
    // Gives 0 when there is no level and skips empty references. It looks at each chunk's own
    // active flag, whatever the state of its parents.
    int ActiveChunks() {
        int n = 0;
        if (Level* level = CurrentLevel())
            for (auto& c : level->SpawnedChunks) n += c && c->gameObject()->activeSelf();
        return n;
    }
    // On to the next showing of the main menu (the start-up chain hides it first).
    bool ReachMainMenu() {
        // At most one frame counted means the game has barely begun, so one step lets the start-up
        // get going before the menu is looked at.
        if (Time::frameCount() <= 1) Step();
        // The result is ignored on purpose: this wait only keeps the next one from accepting a
        // menu that is still showing from before.
        RunUntil([this] { return !MainMenuShows(); }, 8);
        // Both the screen and the controller's state are asked for, since one of them may change
        // some frames ahead of the other.
        return RunUntil([this] { return MainMenuShows() && Controller()->CurrentState == GameState::MainMenu; }, 8);
    }
    // A finger on the joystick's side of the screen: the first touch.
    void Touch() {
        // On a screen of 540 by 960 this is (270, 211). Press and release each get a frame, so
        // that the game sees both.
        thumb.Press({Screen::width() * 0.5f, Screen::height() * 0.22f});
        Step();
        thumb.Release();
        Step();
    }
    // A tap on the middle of the first button of a screen.
    bool TapButton(Behaviour* screen) {
        auto* button = screen ? screen->gameObject()->GetComponentInChildren<Button>() : nullptr;
        auto* rect = button ? button->gameObject()->GetComponent<RectTransform>() : nullptr;
        // False when the screen, its button or the button's rectangle is missing. True says only
        // that the tap was made, so callers go on to wait for its effect.
        if (!rect) return false;
        const Rect r = rect->ScreenRect();
        thumb.Press({r.x + r.width / 2, r.y + r.height / 2});
        Step();
        thumb.Release();
        Step();
        return true;
    }
    // Starts the death directly, so no test has to steer the player into the water.
    void Die() { Player::Instance()->StartDeath(Player::DeathReason::FallIntoWater, {0, 0}, nullptr); }
    // Reports the finish as touched by way of the last chunk's output connection. The current
    // level must already have chunks, because back() on an empty list is undefined.
    void ReachFinish() {
        Player::Instance()->OnCollisionWithFinishMarkTriggered(
            CurrentLevel()->SpawnedChunks.back()->ActiveOutputConnection.get());
    }

    Scene scene;  // outlives the driver
    HeadlessDriver driver{{.Frames = 1, .FrameTime = Frame}};
    Thumb thumb{21};
    bool loaded = false;
};

// Reads the key through a PersistentInt of its own and not through the controller. Its default is
// -1, so a result of 0 or more shows that the game itself has stored a number.
int StoredLevel() {
    Classes::Core::Storage::PersistentInt stored("CurrentLevel", -1);
    return stored.Value();
}

class GameFlow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tipsy::test::UseGameContent(); }
    // The overrides are static, so they are cleared after every test, even when a failed assertion
    // has ended it early.
    void TearDown() override {
        ServiceSettings::SetOverride("analytics_config_url", "");
        ServiceSettings::SetOverride("remote_config_url", "");
    }
    // One directory for each test, shared by all the games the test starts, so that a second game
    // continues from the first.
    tipsy::test::TempDirectory data;
    LogCapture log;
};

TEST_F(GameFlow, AFreshInstallLoadsWarmsUpRevealsAndShowsTheMainMenuOnTime) {
    Game game(data.Path());
    ASSERT_TRUE(game.loaded);
    game.Step();
    EXPECT_EQ(StoredLevel(), 0) << "the first read wrote the default";
    ASSERT_NE(game.CurrentLevel(), nullptr);
    EXPECT_EQ(game.Controller()->SpawnedLevelNumber, 0);
    const int chunks = static_cast<int>(game.CurrentLevel()->SpawnedChunks.size());
    // Two chunks remain active after the warm-up, so with only two in the level the wait for fewer
    // active chunks would never end.
    ASSERT_GT(chunks, 2);
    EXPECT_FALSE(game.MainMenuShows()) << "the loading screen covers the view";

    const float start = Time::time();
    // Every chunk stays active behind the loading screen for the warm-up, then only the first two.
    ASSERT_TRUE(game.RunUntil([&] { return game.ActiveChunks() < chunks; }, 5));
    // The tolerance of two frames, about 0.033 s, allows for the frame in which the change is
    // noticed.
    EXPECT_NEAR(Time::time() - start, 2.5f, 2 * Frame);
    EXPECT_EQ(game.ActiveChunks(), 2);
    // 0.3 s later the level launches, the caption fades for 0.3 s, the camera reveals the level and the main
    // menu slides in.
    ASSERT_TRUE(game.ReachMainMenu());
    // The fixed waits add up to 3.1 s. The camera's reveal and the menu's slide come on top, so
    // the upper limit is a loose 6 s.
    EXPECT_GE(Time::time() - start, 2.5f + 0.3f + 0.3f);
    EXPECT_LT(Time::time() - start, 6.0f);
    EXPECT_EQ(game.Controller()->CurrentState, GameState::MainMenu);
}

TEST_F(GameFlow, TheFirstTouchPlaysAndADeathRestartsAtItsChunkRecordedOnce) {
    Game game(data.Path());
    ASSERT_TRUE(game.ReachMainMenu());
    game.Touch();
    EXPECT_EQ(game.Controller()->CurrentState, GameState::Gameplay);
    EXPECT_TRUE(Player::Instance()->IsMovingForward);
    EXPECT_EQ(Classes::SDK::AnalyticsController::Instance()->EventCounts().Started, 1);
    Level* level = game.CurrentLevel();

    // Two deaths on the same chunk: the second must restart like the first, yet not add the chunk
    // to the failed list again.
    for (int death = 0; death < 2; ++death) {
        game.Step();
        level->CurrentActiveChunkIndex = 1;  // as if he had walked onto the second chunk
        game.Die();
        EXPECT_EQ(game.Controller()->CurrentState, GameState::Failed);
        UIController* ui = UIController::Instance();
        ASSERT_TRUE(game.RunUntil([&] { return game.Shows(ui->UIFailed.get()); }, 5)) << "death " << death;
        // A condition that is never true just lets half a second pass, about 30 frames, before the
        // button is tapped.
        game.RunUntil([] { return false; }, 0.5f);
        ASSERT_TRUE(game.TapButton(ui->UIFailed.get()));
        ASSERT_TRUE(game.ReachMainMenu()) << "death " << death;
        EXPECT_EQ(game.CurrentLevel(), level) << "a restart keeps the level";
        EXPECT_EQ(level->CurrentActiveChunkIndex, 1) << "and restarts at the chunk of the death";
        EXPECT_FALSE(Player::Instance()->IsDead());
        game.Touch();
        EXPECT_EQ(game.Controller()->CurrentState, GameState::Gameplay);
    }
    // Two deaths on chunk 1 leave a single entry for it.
    EXPECT_EQ(level->FailedChunksIndexes, std::vector<int>{1});
    EXPECT_EQ(StoredLevel(), 0) << "a death leaves the level number";
}

TEST_F(GameFlow, ACompletionStoresTheNextNumberFirstAndTheContinueLaunchesItAfterItsWarmUp) {
    Game game(data.Path());
    ASSERT_TRUE(game.ReachMainMenu());
    game.Touch();
    // The failed chunk is entered by hand, without a death, to make the star count below come out
    // at two.
    game.CurrentLevel()->FailedChunksIndexes = {0};
    game.ReachFinish();
    EXPECT_EQ(game.Controller()->CurrentState, GameState::Completed);
    UIController* ui = UIController::Instance();
    // No frame has run since the finish, so the number goes from 0 to 1 within the call itself.
    EXPECT_EQ(StoredLevel(), 1);
    EXPECT_FALSE(game.Shows(ui->UICompleted.get())) << "the number is stored before the screen shows";
    ASSERT_TRUE(game.RunUntil([&] { return game.Shows(ui->UICompleted.get()); }, 5));
    game.RunUntil([] { return false; }, 1.0f);
    auto* stars = ui->UICompleted->StarsContainer.get();
    ASSERT_TRUE(stars && stars->StarFXInstance());
    EXPECT_EQ(stars->StarFXInstance()->StarCount, 2) << "one failed chunk: two stars";

    // The reference becomes empty when its level is destroyed, which the last check relies on; a
    // plain pointer could not show that.
    Ref<Level> old(game.CurrentLevel());
    ASSERT_TRUE(game.TapButton(ui->UICompleted.get()));
    ASSERT_TRUE(game.RunUntil([&] { return game.CurrentLevel() != old.get(); }, 5));
    const float spawned = Time::time();
    EXPECT_EQ(game.Controller()->SpawnedLevelNumber, 1);
    const int chunks = static_cast<int>(game.CurrentLevel()->SpawnedChunks.size());
    ASSERT_TRUE(game.RunUntil([&] { return game.ActiveChunks() < chunks; }, 3));
    // Between levels the warm-up takes 1.0 s, against 2.5 s at the start of the game.
    EXPECT_NEAR(Time::time() - spawned, 1.0f, 2 * Frame);
    ASSERT_TRUE(game.ReachMainMenu());
    // The warm-up of 1.0 s and the 0.3 s before the launch give at least 1.3 s.
    EXPECT_GE(Time::time() - spawned, 1.0f + 0.3f);
    EXPECT_FALSE(old) << "the completed level is gone";
}

TEST_F(GameFlow, AGameThatEndsOnTheCompletedScreenResumesAtTheNextLevel) {
    {
        // The inner scope destroys this game before the next is built, so the two runs never
        // overlap.
        Game game(data.Path());
        ASSERT_TRUE(game.ReachMainMenu());
        game.Touch();
        game.ReachFinish();
        ASSERT_TRUE(game.RunUntil([&] { return game.Shows(UIController::Instance()->UICompleted.get()); }, 5));
    }  // the run ends here, with no continue
    // The same directory again: the only link between the runs is what the first one stored on
    // reaching the finish.
    Game again(data.Path());
    again.Step();
    EXPECT_EQ(again.Controller()->CurrentLevelNumber(), 1);
    EXPECT_EQ(again.Controller()->SpawnedLevelNumber, 1);
}

// The first run fetches and keeps the remote answers; the next one plays by them from its first launch.
TEST_F(GameFlow, RemoteValuesFromTheServersSetTheGroupTheFlagsAndTheLevelOrder) {
    tipsy::test::LocalHttpServer analytics, service;
    // Three values are given and a fourth is left out on purpose, to show that a flag without an
    // answer keeps its default of true.
    analytics.Respond(200, R"({"ab_group": 1, "ab_canstop": "false", "ab_wateresp": "true"})");
    // The numbers are indexes from zero into the list of levels, so 2, 0, 1 puts level-03 first,
    // then level-01 and level-02.
    service.Respond(200, R"({"GameController.LevelsPrefabsCustomOrder": [2, 0, 1]})");
    // Both addresses are set before the first game is built, so its requests already go to the
    // local servers.
    ServiceSettings::SetOverride("analytics_config_url", analytics.Url("/analytics"));
    ServiceSettings::SetOverride("remote_config_url", service.Url("/config"));
    {
        Game first(data.Path());
        ASSERT_TRUE(first.RunUntil(
            [&] {
                // The answers come from two servers and may arrive in either order, so the run
                // goes on until both have taken effect.
                return first.Controller()->ABTestGroup == 1 && !first.Controller()->LevelsPrefabsCustomOrder.empty();
            },
            10, true));
    }
    Game game(data.Path());
    // A single step with no pause for the network: the values checked below must be the ones kept
    // from the first run.
    game.Step();
    GameController* c = game.Controller();
    EXPECT_EQ(c->ABTestGroup, 1);
    EXPECT_FALSE(c->CurrentABTestConfiguration().StopWhenNoInput);
    EXPECT_TRUE(c->CurrentABTestConfiguration().RespawnOnFallIntoWater);
    EXPECT_TRUE(c->CurrentABTestConfiguration().UseMovableObstacles) << "no value: \"True\"";
    EXPECT_TRUE(Classes::Impl::Characters::PlayerHost::CallRespawnOnFallIntoWater());
    // Reads the list anew at each call, because the order changes between the two checks.
    auto paths = [&] {
        std::vector<std::string> out;
        for (auto& p : c->LevelsPrefabs) out.push_back(p.Path);
        return out;
    };
    EXPECT_EQ(paths(), (std::vector<std::string>{"levels/level-03.json", "levels/level-01.json",
                                                 "levels/level-02.json"}));
    ASSERT_TRUE(game.ReachMainMenu());
    game.Touch();
    game.ReachFinish();
    UIController* ui = UIController::Instance();
    ASSERT_TRUE(game.RunUntil([&] { return game.Shows(ui->UICompleted.get()); }, 5));
    game.RunUntil([] { return false; }, 1.0f);
    ASSERT_TRUE(game.TapButton(ui->UICompleted.get()));
    ASSERT_TRUE(game.RunUntil([&] { return c->SpawnedLevelNumber == 1; }, 5));
    // The result is that of applying the indexes 2, 0, 1 once more to the list as it stood: 03,
    // 01, 02 becomes 02, 03, 01.
    EXPECT_EQ(paths(), (std::vector<std::string>{"levels/level-02.json", "levels/level-03.json",
                                                 "levels/level-01.json"}));
}

}  // namespace
