// The persisted device settings of the effects: the haptic switch under "IsTapticEnabled" (true and written
// on a fresh install, switched and kept), feedback through the effects list as a rumble pattern or the plain
// vibration fallback (nothing, said once, without a pad that can rumble), and the comfort strength under
// "DrunkStrength" with its clamp and the bad stored values it replaces with an error line; the strength is
// read from the store again only once the store changed.
#include <gtest/gtest.h>

#include "engine/input/Haptics.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "framework/effects/ComfortSettings.h"
#include "framework/effects/GameEffectsBase.h"
#include "framework/effects/TapticEffect.h"
#include "framework/storage/SettingsStoreGameDatabase.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDirectory.h"

namespace Classes::Core::Effects {
namespace {

// Gives each test an empty settings store in a directory of its own and resets the static input,
// haptic and effects state around it.
class StoredSettingsTest : public tipsy::test::SceneTest {
protected:
    void SetUp() override {
        // Comes first so that whatever reads or writes the default store afterwards lands in the
        // temporary directory.
        engine::SettingsStore::SetDefaultPath(dir / "settings.db");
        engine::Input::Reset();
        engine::Haptics::Reset();
        GameEffectsBase::SetEffects({});
    }
    void TearDown() override {
        // The handlers set by the tests capture local variables by reference. Those are gone when
        // the test body returns, so the handler has to be removed before anything can call it
        // again.
        engine::Input::SetVibrationHandler(nullptr);
        engine::Input::Reset();
        engine::Haptics::Reset();
        GameEffectsBase::SetEffects({});
        // The default path is taken off the directory here, while dir still exists; members are
        // destroyed after TearDown has run.
        engine::SettingsStore::SetDefaultPath({});
    }
    engine::SettingsStore& store() { return engine::SettingsStore::Default(); }

    tipsy::test::TempDirectory dir;
};

TEST_F(StoredSettingsTest, TheHapticSwitchIsOnForANewPlayerAndKeepsWhatThePlayerChose) {
    auto* taptic = scene.CreateGameObject("Effects")->AddComponent<TapticEffect>();
    // Adding the component writes nothing; the key appears with the first read of the switch.
    EXPECT_FALSE(store().HasKey("IsTapticEnabled"));
    EXPECT_TRUE(taptic->IsTapticEnabled());
    // The fallback of -1 can be told from both stored values, 0 and 1, so a missing key would not
    // pass for a switch that is off.
    EXPECT_EQ(store().GetInt("IsTapticEnabled", -1), 1) << "written on the first read";
    taptic->SwitchEnabled();
    EXPECT_EQ(store().GetInt("IsTapticEnabled", -1), 0);
    EXPECT_FALSE(taptic->IsTapticEnabled());
    taptic->SwitchEnabled();
    EXPECT_TRUE(taptic->IsTapticEnabled());
}

// One combination of switch, pad and fallback with the number of device calls it should cause.
struct FeedbackCase {
    const char* Name;
    bool Enabled;
    bool PadCanRumble;
    bool Fallback;
    int Rumbles;  // calls to the device
};

TEST_F(StoredSettingsTest, FeedbackPlaysThePatternOnARumblingPadOrThePlainVibrationWhenAskedFor) {
    // A pad that can rumble gets the pattern whether or not the fallback is asked for, and the
    // switch blocks both ways. The success pattern makes two device calls.
    const FeedbackCase cases[] = {
        {"no pad, no fallback", true, false, false, 0},     {"no pad, fallback", true, false, true, 0},
        {"switched off", false, false, true, 0},            {"pad: the success pattern", true, true, false, 2},
        {"pad, fallback: still the pattern", true, true, true, 2}, {"pad, switched off", false, true, true, 0},
    };
    auto* taptic = scene.CreateGameObject("Effects")->AddComponent<TapticEffect>();
    // Made after the taptic effect, because the static Trigger finds the effect through the list
    // taken here.
    scene.CreateGameObject("Base")->AddComponent<GameEffectsBase>();
    for (const FeedbackCase& c : cases) {
        int rumbles = 0;
        // Both functions refer to this round's locals, so they are set anew for each case.
        engine::Input::SetVibrationHandler([&](float, float) { ++rumbles; }, [&c] { return c.PadCanRumble; });
        taptic->SetIsTapticEnabled(c.Enabled);
        TapticEffect::Trigger(engine::HapticType::Success, c.Fallback);
        // Haptics is driven by the real-time clock, moved here by hand in 60 slices of 0.01 s. The
        // 0.6 s let a pattern play out, so that its calls are counted in its own case and not in
        // the next.
        for (int i = 0; i < 60; ++i) {
            engine::Time::AdvanceRealtime(0.01f);
            engine::Haptics::Update();
        }
        EXPECT_EQ(rumbles, c.Rumbles) << c.Name;
        // Support depends on the pad alone: the last case has the switch off and still reports a
        // supported device.
        EXPECT_EQ(taptic->IsTapticSupportedOnDevice(), c.PadCanRumble) << c.Name;
    }
}

TEST_F(StoredSettingsTest, TheVibrationFallbackWithoutAPadThatCanRumbleDoesNothingAndSaysSoOnce) {
    auto* taptic = scene.CreateGameObject("Effects")->AddComponent<TapticEffect>();
    scene.CreateGameObject("Base")->AddComponent<GameEffectsBase>();
    int rumbles = 0;
    engine::Input::SetVibrationHandler([&](float, float) { ++rumbles; }, [] { return false; });
    // Four static calls and one on the instance make five requests, all with the fallback allowed,
    // and together they may log a single line.
    for (int i = 0; i < 4; ++i) TapticEffect::Trigger(engine::HapticType::Failure, true);
    taptic->TriggerFeedback(engine::HapticType::Selection, true);
    EXPECT_EQ(rumbles, 0);
    EXPECT_EQ(log.Count("Haptics: no gamepad that can rumble; haptic feedback does nothing"), 1);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(StoredSettingsTest, TriggerWithoutATapticEffectInTheListSaysSo) {
    TapticEffect::Trigger(engine::HapticType::Selection, true);
    EXPECT_EQ(log.Count("TapticEffect.Trigger: no TapticEffect among the scene's effects"), 1);
    // The fallback was allowed, yet nothing vibrates: without an effect to forward to, Trigger
    // stops after its log line.
    EXPECT_EQ(engine::Input::vibrationCount(), 0);
}

TEST_F(StoredSettingsTest, TheComfortStrengthIsAFullStrengthPercentByDefaultAndClamped) {
    EXPECT_EQ(ComfortSettings::DrunkStrength(), 100);
    EXPECT_FLOAT_EQ(ComfortSettings::Scale(), 1) << "leaves every value as it is";
    // As with the haptic switch, reading a missing value writes the default into the store.
    EXPECT_EQ(store().GetInt("DrunkStrength", -1), 100);
    // Each pair is the value asked for and the value kept: 140 becomes 100 and -5 becomes 0. A
    // plain 0 is a valid strength and is not taken for a missing one.
    const std::pair<int, int> sets[] = {{40, 40}, {0, 0}, {100, 100}, {140, 100}, {-5, 0}};
    for (auto [asked, kept] : sets) {
        ComfortSettings::SetDrunkStrength(asked);
        EXPECT_EQ(ComfortSettings::DrunkStrength(), kept) << asked;
        // The clamped number itself is stored, so a later read does not meet a value out of range.
        EXPECT_EQ(store().GetInt("DrunkStrength", -1), kept) << asked;
    }
    ComfortSettings::SetDrunkStrength(25);
    EXPECT_FLOAT_EQ(ComfortSettings::Scale(), 0.25f);
    // Clamping in the setter is silent, unlike a bad value found in the store, which gives an
    // error line.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
}

// Write puts the bad value into the store, and Got is the part of the error line that must quote
// it.
struct BadStored {
    const char* Name;
    std::function<void(engine::SettingsStore&)> Write;
    const char* Got;
};

TEST_F(StoredSettingsTest, ABadStoredComfortStrengthGivesAnErrorLineAndTheDefault) {
    const BadStored cases[] = {
        {"too high", [](engine::SettingsStore& s) { s.SetInt("DrunkStrength", 150); }, "got 150;"},
        {"negative", [](engine::SettingsStore& s) { s.SetInt("DrunkStrength", -1); }, "got -1;"},
        {"text", [](engine::SettingsStore& s) { s.SetString("DrunkStrength", "half"); },
         "got the text \"half\";"},
        {"fraction", [](engine::SettingsStore& s) { s.SetFloat("DrunkStrength", 50.5f); }, "got 50.5"},
    };
    for (const BadStored& c : cases) {
        log.Clear();
        // Writes to the store directly, since SetDrunkStrength would clamp the value before it got
        // there.
        c.Write(store());
        EXPECT_EQ(ComfortSettings::DrunkStrength(), 100) << c.Name;
        // Asserted because the next line takes the first error text by index.
        ASSERT_EQ(log.CountLevel(engine::LogLevel::Error), 1) << c.Name;
        const std::string line = log.Texts(engine::LogLevel::Error)[0];
        EXPECT_NE(line.find("settings: DrunkStrength: expected a whole percent from 0 to 100, "),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find(c.Got), std::string::npos) << line;
        EXPECT_NE(line.find("using 100"), std::string::npos) << line;
        // The first read replaced the bad value with 100, so this one meets a valid value and must
        // not log again.
        EXPECT_EQ(ComfortSettings::DrunkStrength(), 100);
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1)
            << c.Name << ": the default now stands in the store";
    }
}

// The game's database over the settings store, counting the reads that reach the store.
struct CountedReads : Storage::SettingsStoreGameDatabase {
    int Reads = 0;
    // The comma operator counts first and then returns the base's result; the qualified name keeps
    // the call from coming back to this override.
    float GetFloat(std::string_view key) override { return ++Reads, SettingsStoreGameDatabase::GetFloat(key); }
    std::string GetString(std::string_view key) override {
        return ++Reads, SettingsStoreGameDatabase::GetString(key);
    }
    std::int32_t GetInt(std::string_view key) override { return ++Reads, SettingsStoreGameDatabase::GetInt(key); }
    // Asking whether a key exists counts as a read too, so a cache that still checked for the key
    // every time would be noticed.
    bool ContainsKey(std::string_view key) override {
        return ++Reads, SettingsStoreGameDatabase::ContainsKey(key);
    }
};

// The drunk picture and the camera ask for the strength every frame: the store is not read again until
// something is written to it, by the settings or by anyone else.
TEST_F(StoredSettingsTest, TheComfortStrengthIsReadAgainOnlyOnceTheStoreChanged) {
    CountedReads db;
    // Written through the store and not through db, so the counter sees just the reads made by
    // ComfortSettings.
    store().SetInt("DrunkStrength", 40);
    EXPECT_EQ(ComfortSettings::DrunkStrength(db), 40);
    const int reads = db.Reads;
    // Proves that the counter is reached at all; otherwise the equal counts below would hold even
    // if nothing were cached.
    EXPECT_GT(reads, 0);
    // Scale has to use the same kept value: 40 / 100 = 0.4 without another read.
    EXPECT_FLOAT_EQ(ComfortSettings::Scale(db), 0.4f);
    EXPECT_EQ(ComfortSettings::DrunkStrength(db), 40);
    EXPECT_EQ(db.Reads, reads) << "kept";
    // This write goes around ComfortSettings, so the kept value must be dropped because the store
    // changed, not because the setter was called.
    store().SetInt("DrunkStrength", 70);
    EXPECT_EQ(ComfortSettings::DrunkStrength(db), 70) << "a write by someone else";
    ComfortSettings::SetDrunkStrength(10, db);
    EXPECT_EQ(ComfortSettings::DrunkStrength(db), 10);
    // A deletion counts as a change as well: without it the kept 10 would be returned instead of
    // the default.
    store().DeleteKey("DrunkStrength");
    EXPECT_EQ(ComfortSettings::DrunkStrength(db), 100) << "the default, written again";
    EXPECT_EQ(store().GetInt("DrunkStrength", -1), 100);
    store().SetString("DrunkStrength", "half");
    // The first of these two reads logs the error and writes 100 over the text; the second finds
    // the valid number, which keeps the error count at one.
    EXPECT_EQ(ComfortSettings::DrunkStrength(db), 100);
    EXPECT_EQ(ComfortSettings::DrunkStrength(db), 100);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1) << "one error line for one bad value";
}

}  // namespace
}  // namespace Classes::Core::Effects
