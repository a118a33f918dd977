// The testers' options: each reads and writes its target in the scene at the moment it is asked, in the
// order and categories the panel lists; a target the scene lacks or the game has not built reads as
// unavailable and takes no write.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "debug/ConsoleVariables.h"
#include "debug/SROptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorEnhanceEffect.h"
#include "framework/effects/ComfortSettings.h"
#include "framework/storage/PersistentInt.h"
#include "game/camera/CameraController.h"
#include "game/characters/Player.h"
#include "game/controller/GameController.h"
#include "game/drunk/DrunkEffect.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using Classes::Debug::ConsoleVariables;
using Classes::Debug::OptionKind;
using Classes::Debug::OptionValue;
using Classes::Debug::ReadConsole;
using Classes::Debug::SROption;
using Classes::Debug::SROptions;
using Classes::Debug::WriteConsole;
using Classes::Impl::GameController;
using Classes::Impl::GameState;
using Classes::Impl::Cameras::CameraController;
using Classes::Impl::Characters::Player;
using Classes::Impl::Drunk::DrunkEffect;

namespace {

// Gives each test its own settings database and data directory under TempDir(), so an option that
// persists its value, such as the level number, writes there. The four pointers stay null until
// Populate() runs; a test that wants its targets missing leaves that call out.
class SROptionsTest : public tipsy::test::SceneTest {
protected:
    SROptionsTest() {
        DataDirectory::SetOverride(TempDir());
        SettingsStore::SetDefaultPath(TempDir() / "settings.db");
        // NameToLayer answers a negative number for an unknown name, so a Floor layer that is
        // already named keeps its index and only a missing one is put at 8.
        if (LayerMask::NameToLayer("Floor") < 0) Layers::SetName(8, "Floor");  // the player's ground probe
    }
    // Both paths are set through static calls and would outlast the fixture, so they are taken
    // back here to keep one test's directory out of the next.
    ~SROptionsTest() override {
        SettingsStore::SetDefaultPath({});
        DataDirectory::SetOverride("");
    }

    // The game's services as the scene wakes them (no frame is run: the controller's start-up chain needs
    // the screens).
    void Populate() {
        GameObject* game = scene.CreateGameObject("Game");
        // The object is switched off while the controller is added, so that activation follows
        // once the component is attached instead of happening inside AddComponent.
        game->SetActive(false);
        controller = game->AddComponent<GameController>();
        game->SetActive(true);
        // The camera, its two effects and the controller share one object, and the controller is
        // added last so that the others are already beside it.
        GameObject* cam = scene.CreateGameObject("Camera");
        cam->AddComponent<Camera>();
        cam->AddComponent<ColorEnhanceEffect>();
        drunk = cam->AddComponent<DrunkEffect>();
        camera = cam->AddComponent<CameraController>();
        player = scene.CreateGameObject("Player")->AddComponent<Player>();
    }

    // Finds an option by category and name together; the failure message prints the pair, as in
    // Player.MaxHealth. The reference is to the very object Find() returned, not a copy, so a test
    // may keep its address in a table as well as pass it to Read, Write and Run.
    static const SROption& Option(const std::string& category, const std::string& name) {
        const SROption* o = SROptions::Current().Find(category, name);
        EXPECT_NE(o, nullptr) << category << "." << name;
        return *o;
    }

    GameController* controller = nullptr;
    CameraController* camera = nullptr;
    DrunkEffect* drunk = nullptr;
    Player* player = nullptr;
};

// Compares the whole list in order, so an option that is added, removed, renamed or moved fails
// here. Populate() is not called: the list must be complete even when the scene holds none of the
// targets.
TEST_F(SROptionsTest, ListsEveryOptionByCategoryInDeclarationOrder) {
    std::vector<std::string> names;
    for (const SROption& o : SROptions::Current().Options()) names.push_back(o.Category + "." + o.Name);
    // A new option needs its line at the matching place. Categories come in unbroken runs: two
    // entries of GameController, then ten of AdsController, and so on down to the single one of
    // ComfortSettings.
    const std::vector<std::string> expected = {"GameController.CurrentLevelNumber",
                                               "GameController.CurrentState",
                                               "AdsController.ShowInterstitial",
                                               "AdsController.LoadInterstitial",
                                               "AdsController.ShowBanner",
                                               "AdsController.DestroyBanner",
                                               "AdsController.ShowRewardedVideo",
                                               "AdsController.InitAds",
                                               "AdsController.InterstitialInterval",
                                               "AdsController.BannerShowMaxDelay",
                                               "AdsController.IsInterstitialAvailable",
                                               "AdsController.IsRewardedVideoAvailable",
                                               "StoreReviewController.MinRequestShowTime",
                                               "StoreReviewController.MinLevel",
                                               "DrunkEffect.IsSupported",
                                               "DrunkEffect.Wavy",
                                               "DrunkEffect.Distortion",
                                               "DrunkEffect.DistortionWave",
                                               "DrunkEffect.DistortionWaveLowHP",
                                               "DrunkEffect.Fade",
                                               "DrunkEffect.FadeLowHP",
                                               "Player.MaxHealth",
                                               "Player.CurrentHealth",
                                               "Player.UseHighQualityCollisionDetection",
                                               "Player.ControlSmoothTime",
                                               "Player.ForwardMovingAnimatorSpeed",
                                               "Player.IdleAnimatorSpeed",
                                               "Player.NormalizeJoystickInput",
                                               "Player.IsOutlineEnabled",
                                               "CameraController.CustomDefaultFov",
                                               "CameraController.FollowSmoothPosition",
                                               "CameraController.FollowSmoothRotation",
                                               "CameraController.FollowSmoothFOV",
                                               "CameraController.FollowLookAtForwardDistance",
                                               "CameraController.UseFadeScreenTranslation",
                                               "CameraController.ColorEnhancementEnabled",
                                               "CameraController.AntiAliasingEnabled",
                                               "CameraController.PostEffectsLayerEnabled",
                                               "ComfortSettings.DrunkStrength"};
    EXPECT_EQ(names, expected);
}

// Each row pairs an option with a function that reads the target directly, without going through
// SROptions. A Write that reached only a cached copy would satisfy Read but not that function, so
// both are checked after the write.
TEST_F(SROptionsTest, EachReadWriteOptionWritesItsTargetAndReadsItBack) {
    Populate();
    struct Case {
        const char* Category;
        const char* Name;
        // The type counts as much as the number: 7 makes an integer value, 0.25f a float and false
        // a boolean, and a write of the wrong type is refused.
        OptionValue Value;
        // Called after the write, so it must fetch the value then and not capture it when the
        // table is built.
        std::function<OptionValue()> Target;
    };
    // The level number's target is a PersistentInt created on the spot, so that row checks what
    // was stored under the key and not a number the controller holds. The other rows look at the
    // components made by Populate() or at the comfort setting.
    const Case cases[] = {
        {"GameController", "CurrentLevelNumber", 7,
         [] { return OptionValue(Classes::Core::Storage::PersistentInt("CurrentLevel", -1).Value()); }},
        {"DrunkEffect", "IsSupported", false, [this] { return OptionValue(drunk->IsSupported); }},
        {"DrunkEffect", "Wavy", 0.25f, [this] { return OptionValue(drunk->Wavy); }},
        {"DrunkEffect", "Distortion", 0.5f, [this] { return OptionValue(drunk->Distortion); }},
        {"DrunkEffect", "DistortionWave", 0.35f, [this] { return OptionValue(drunk->DistortionWave); }},
        {"DrunkEffect", "DistortionWaveLowHP", 0.75f,
         [this] { return OptionValue(drunk->DistortionWaveLowHP); }},
        {"DrunkEffect", "Fade", 0.6f, [this] { return OptionValue(drunk->Fade); }},
        {"DrunkEffect", "FadeLowHP", 0.9f, [this] { return OptionValue(drunk->FadeLowHP); }},
        {"Player", "MaxHealth", 5, [this] { return OptionValue(player->MaxHealth); }},
        {"Player", "CurrentHealth", 1, [this] { return OptionValue(player->CurrentHealth); }},
        {"Player", "UseHighQualityCollisionDetection", true,
         [this] { return OptionValue(player->UseHighQualityCollisionDetection); }},
        {"Player", "ControlSmoothTime", 0.45f, [this] { return OptionValue(player->ControlSmoothTime); }},
        {"Player", "ForwardMovingAnimatorSpeed", 1.4f,
         [this] { return OptionValue(player->ForwardMovingAnimatorSpeed); }},
        {"Player", "IdleAnimatorSpeed", 0.8f, [this] { return OptionValue(player->IdleAnimatorSpeed); }},
        {"Player", "NormalizeJoystickInput", true,
         [this] { return OptionValue(player->NormalizeJoystickInput); }},
        {"Player", "IsOutlineEnabled", false, [this] { return OptionValue(player->IsOutlineEnabled); }},
        {"CameraController", "CustomDefaultFov", 55.0f,
         [this] { return OptionValue(camera->CustomDefaultFov); }},
        {"CameraController", "FollowSmoothPosition", 0.4f,
         [this] { return OptionValue(camera->FollowSmoothPosition); }},
        {"CameraController", "FollowSmoothRotation", 25.0f,
         [this] { return OptionValue(camera->FollowSmoothRotation); }},
        {"CameraController", "FollowSmoothFOV", 0.3f,
         [this] { return OptionValue(camera->FollowSmoothFOV); }},
        {"CameraController", "FollowLookAtForwardDistance", 2.5f,
         [this] { return OptionValue(camera->FollowLookAtForwardDistance); }},
        {"CameraController", "UseFadeScreenTranslation", true,
         [this] { return OptionValue(camera->UseFadeScreenTranslation); }},
        {"CameraController", "ColorEnhancementEnabled", false,
         [this] { return OptionValue(camera->ColorEnhancementEnabled()); }},
        {"ComfortSettings", "DrunkStrength", 40,
         [] {
             // The cast makes this an integer value like the 40 it is compared with, whatever
             // number type DrunkStrength() returns.
             return OptionValue(static_cast<int>(Classes::Core::Effects::ComfortSettings::DrunkStrength()));
         }},
    };
    const SROptions& options = SROptions::Current();
    for (const Case& c : cases) {
        const SROption& o = Option(c.Category, c.Name);
        // A row for an option of another kind stops the test here, before a refused write could be
        // mistaken for a fault in the target.
        ASSERT_EQ(o.Kind, OptionKind::ReadWrite) << c.Name;
        // Guards the row itself: if the target already held the value, the checks below would pass
        // without the write having done anything. An unavailable target reads as nullopt, which
        // also differs from the value, so that case gets past this line and is caught by the Write
        // check.
        ASSERT_NE(options.Read(o), std::optional<OptionValue>(c.Value))
            << c.Name << ": pick a value it lacks";
        EXPECT_TRUE(options.Write(o, c.Value)) << c.Name;
        EXPECT_EQ(c.Target(), c.Value) << c.Name;
        // The expected side is a filled optional, so a target that has become unavailable fails
        // here just as a wrong value does.
        EXPECT_EQ(options.Read(o), std::optional<OptionValue>(c.Value)) << c.Name;
    }
}

// The targets are changed directly, with no notice to SROptions, so a value remembered from an
// earlier read would show up as stale.
TEST_F(SROptionsTest, ReadsFollowTheTargetAtTheMomentTheyAreAsked) {
    Populate();
    const SROptions& options = SROptions::Current();
    controller->CurrentState = GameState::Failed;
    player->CurrentHealth = 0;
    // The state is an enum on the controller but reads as the name of its value: GameState::Failed
    // gives the string "Failed".
    EXPECT_EQ(options.Read(Option("GameController", "CurrentState")), std::optional<OptionValue>("Failed"));
    // A health of 0 is still a value; only an unavailable target gives nullopt.
    EXPECT_EQ(options.Read(Option("Player", "CurrentHealth")), std::optional<OptionValue>(0));
    camera->SetColorEnhancementEnabled(true);
    EXPECT_EQ(options.Read(Option("CameraController", "ColorEnhancementEnabled")),
              std::optional<OptionValue>(true));
}

// Covers three writes that do not go through as given: to a state that can only be read, with the
// wrong type, and with a number out of range. The first two return false and change nothing; the
// third is accepted and limited.
TEST_F(SROptionsTest, WritesThatCannotApplyAreRefusedAndLeaveTheTargetAlone) {
    Populate();
    const SROptions& options = SROptions::Current();
    // The state reads as a string and Gameplay is one of its names, so this refusal comes from the
    // option and not from the value's type.
    EXPECT_FALSE(options.Write(Option("GameController", "CurrentState"), std::string("Gameplay")));
    EXPECT_EQ(controller->CurrentState, GameState::MainMenu);
    // Taken before the refused write; the comparison after it is exact because the field must not
    // have been touched at all.
    const float wavy = drunk->Wavy;
    EXPECT_FALSE(options.Write(Option("DrunkEffect", "Wavy"), 3)) << "an integer for a float";
    EXPECT_EQ(drunk->Wavy, wavy);
    // The log text is matched word for word, with the option's full name and the offered value, so
    // new wording in SROptions has to be repeated here.
    EXPECT_TRUE(log.Contains("SROptions: DrunkEffect.Wavy not written: 3 is of the wrong type"));
    // A true result means that the write was carried out, not that the number was kept: 150 is
    // accepted and reads back as 100.
    EXPECT_TRUE(options.Write(Option("ComfortSettings", "DrunkStrength"), 150));
    EXPECT_EQ(options.Read(Option("ComfortSettings", "DrunkStrength")), std::optional<OptionValue>(100))
        << "the comfort setting keeps to 0..100";
}

// Without Populate() the scene has no player and no camera controller, so the reasons come in two
// kinds: what this scene lacks, and what this build lacks whatever the scene.
TEST_F(SROptionsTest, TargetsMissingFromTheSceneOrTheBuildSayWhy) {
    const SROptions& options = SROptions::Current();
    const std::pair<const SROption*, const char*> cases[] = {
        {&Option("Player", "MaxHealth"), "no player in this scene"},
        {&Option("CameraController", "AntiAliasingEnabled"), "no camera controller in this scene"},
        {&Option("AdsController", "ShowInterstitial"), "no ad network in this build"},
        {&Option("AdsController", "InterstitialInterval"), "no ad network in this build"},
        {&Option("StoreReviewController", "MinLevel"), "no store's rating prompt in this build"},
    };
    // Every option here goes through all three operations, whatever its kind: Read must give
    // nullopt, and Write and Run must both return false.
    for (auto [option, why] : cases) {
        EXPECT_EQ(option->Unavailable(), why) << option->Name;
        EXPECT_EQ(options.Read(*option), std::nullopt) << option->Name;
        // The 1 is an integer, which MaxHealth accepts when a player exists, so in that row the
        // refusal comes from the absent target and not from the type.
        EXPECT_FALSE(options.Write(*option, 1)) << option->Name;
        EXPECT_FALSE(options.Run(*option)) << option->Name;
    }
    // Checked after all the reads, writes and runs, so that any of them that created its target on
    // demand would be noticed.
    EXPECT_EQ(scene.FindObjectOfType<Player>(), nullptr) << "asking made no player";
    EXPECT_EQ(scene.FindObjectOfType<CameraController>(), nullptr) << "asking made no camera controller";
}

// The handler captures local variables by reference while SROptions::Current() is shared, so it
// must be removed by its id before the test returns; otherwise a later notification would reach
// variables that no longer exist.
TEST_F(SROptionsTest, PropertyChangedReachesItsHandlersUntilRemoved) {
    SROptions& options = SROptions::Current();
    std::vector<std::string> seen;
    const int id = options.AddPropertyChanged([&](SROptions& sender, const std::string& name) {
        EXPECT_EQ(&sender, &options);
        seen.push_back(name);
    });
    // The notification is raised by hand, with no write behind it. MaxHealth is sent while the
    // handler is attached and is recorded; Wavy is sent after the removal and must not be.
    options.OnPropertyChanged("MaxHealth");
    options.RemovePropertyChanged(id);
    options.OnPropertyChanged("Wavy");
    EXPECT_EQ(seen, std::vector<std::string>{"MaxHealth"});
}

TEST_F(SROptionsTest, ConsoleVariablesOfTheRegisteredContainersAreListedAndEditable) {
    Populate();
    // Kept in a local for the whole test, because the find function below returns pointers into
    // it.
    auto entries = ConsoleVariables();
    // The return type is spelled out because the two returns, an address and nullptr, would
    // otherwise be deduced as different types and not compile.
    auto find = [&](const std::string& category,
                    const std::string& name) -> const Classes::Debug::ConsoleEntry* {
        for (const auto& e : entries)
            if (e.Category == category && e.Name == name) return &e;
        // Null stands for "not listed", which the checks below expect for some names and rule out
        // for others.
        return nullptr;
    };
    // Console-only and remote members alike; a field that is neither is not listed.
    ASSERT_NE(find("Player", "IgnoreWater"), nullptr);
    ASSERT_NE(find("Player", "MaxHealth"), nullptr);
    ASSERT_NE(find("CameraController", "FollowShouldLookAtTarget"), nullptr);
    // An assertion that ends the test, since this entry is dereferenced further down.
    ASSERT_NE(find("GameController", "ABTestGroup"), nullptr);
    EXPECT_EQ(find("GameController", "LevelsPrefabsCustomOrder"), nullptr)
        << "a remote variable kept off the console";
    EXPECT_EQ(find("Player", "WaterCheckYDistance"), nullptr);

    // The write goes through the entry to the live component, so the player's own field is checked
    // next.
    EXPECT_TRUE(WriteConsole(*find("Player", "IgnoreWater"), true));
    EXPECT_TRUE(player->IgnoreWater);
    EXPECT_TRUE(WriteConsole(*find("GameController", "ABTestGroup"), 2));
    EXPECT_EQ(controller->ABTestGroup, 2);
    // The group is an integer: 2 was taken above, while 2.5f is refused instead of being
    // converted.
    EXPECT_FALSE(WriteConsole(*find("GameController", "ABTestGroup"), 2.5f)) << "a float for an integer";
    // Set after the entries were listed, so the read must fetch the value from the component; an
    // entry is no snapshot.
    player->RespawnOnFallIntoWaterDelay = 1.5f;
    EXPECT_EQ(ReadConsole(*find("Player", "RespawnOnFallIntoWaterDelay")), std::optional<OptionValue>(1.5f));
}

}  // namespace
