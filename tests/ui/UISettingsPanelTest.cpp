// The main menu's settings card: the sound switch stored as "Muted" and back after a restart, the vibration
// switch under the haptics' own key, and the drunk-effect strength in steps within 0..100 %.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/TempDirectory.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/UISettingsPanel.h"

using namespace engine;
using namespace Classes::UI;

namespace {

// The default settings store and the listener's pause flag are shared by the whole process. Each
// test therefore gets a store file in its own directory, and both are put back afterwards so that
// nothing leaks into the next test.
class UISettingsPanelTest : public tipsy::test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The path is set before a panel exists, because the panel takes its starting values from
        // the default store.
        SettingsStore::SetDefaultPath(dir / "settings.db");
        AudioListener::setPause(false);
    }
    void TearDown() override {
        AudioListener::setPause(false);
        SettingsStore::SetDefaultPath({});
        ScreenTest::TearDown();
    }
    UISwitch* MakeSwitch(GameObject* parent, const std::string& name) {
        // One object carries both the switch and the image used as its track, and the knob and
        // caption are its children.
        auto* sw = MakeImage(parent, name, {0, 0, 240, 120})->gameObject()->AddComponent<UISwitch>();
        sw->Track = sw->GetComponent<Image>();
        sw->Knob = MakeRect(sw->gameObject(), "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
        sw->Caption = MakeRect(sw->gameObject(), "Caption", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                          ->gameObject()
                          ->AddComponent<Text>();
        return sw;
    }
    // The card as the main menu holds it; built inactive so it wakes with its parts set.
    UISettingsPanel* MakePanel() {
        GameObject* menu = MakeCanvas(0, "Menu");
        menu->SetActive(false);
        auto* panel = menu->AddComponent<UISettingsPanel>();
        // The card is a child of the object that holds the component, so closing the card leaves
        // the component's own object active and able to open it again.
        panel->Panel = MakeRect(menu, "Card", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject();
        panel->SoundSwitch = MakeSwitch(panel->Panel.get(), "Sound");
        panel->HapticsSwitch = MakeSwitch(panel->Panel.get(), "Vibration");
        panel->StrengthText = MakeRect(panel->Panel.get(), "Value", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 80})
                                  ->gameObject()
                                  ->AddComponent<Text>();
        panel->StrengthFill = MakeImage(panel->Panel.get(), "Fill", {0, 0, 400, 40});
        menu->SetActive(true);
        return panel;
    }
    // The store is looked up on each call and no reference is kept, since a test may change the
    // default path midway.
    SettingsStore& store() { return SettingsStore::Default(); }

    // As a member of the fixture the directory outlives TearDown, so the store is let go before
    // the directory is.
    tipsy::test::TempDirectory dir;
};

TEST_F(UISettingsPanelTest, MutingIsStoredAndHoldsAfterARestart) {
    UISettingsPanel* panel = MakePanel();
    EXPECT_TRUE(panel->SoundSwitch->IsOn()) << "sound is on for a new player";
    EXPECT_FALSE(AudioListener::pause());
    panel->ToggleSound();
    // The fallback of -1 tells a key that was never written from a stored 0. The key runs opposite
    // to the switch: 1 is stored when the switch is off.
    EXPECT_EQ(store().GetInt("Muted", -1), 1);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_FALSE(panel->SoundSwitch->IsOn());
    EXPECT_EQ(panel->SoundSwitch->Caption->text, "Off");

    // A new run: the store opened again from its file, the game's sound as it starts.
    scene.DestroyImmediate(panel->gameObject());
    SettingsStore::SetDefaultPath({});
    SettingsStore::SetDefaultPath(dir / "settings.db");
    // Sound is turned back on by hand so that the pause seen after the second panel wakes can come
    // only from the stored value.
    AudioListener::setPause(false);
    UISettingsPanel* again = MakePanel();
    EXPECT_TRUE(AudioListener::pause()) << "the stored switch mutes the new run";
    EXPECT_FALSE(again->SoundSwitch->IsOn());
    again->ToggleSound();
    EXPECT_EQ(store().GetInt("Muted", -1), 0);
    EXPECT_FALSE(AudioListener::pause());
}

TEST_F(UISettingsPanelTest, VibrationUsesTheHapticsKeyAndTheStrengthStepsWithinItsRange) {
    UISettingsPanel* panel = MakePanel();
    EXPECT_TRUE(panel->HapticsSwitch->IsOn());
    panel->ToggleHaptics();
    // Unlike "Muted", this key runs the same way as its switch, so off is stored as 0.
    EXPECT_EQ(store().GetInt("IsTapticEnabled", -1), 0);
    EXPECT_FALSE(panel->HapticsSwitch->IsOn());

    EXPECT_EQ(panel->StrengthText->text, "100 %");
    // A step is 25, so two of them take 100 to 50.
    panel->StrengthDown();
    panel->StrengthDown();
    EXPECT_EQ(panel->StrengthText->text, "50 %");
    EXPECT_FLOAT_EQ(panel->StrengthFill->fillAmount, 0.5f);
    EXPECT_EQ(store().GetInt("DrunkStrength", -1), 50);
    // Two of these five steps reach 0 and the other three must hold there. Of the six steps up,
    // four reach 100 and two must hold.
    for (int i = 0; i < 5; ++i) panel->StrengthDown();
    EXPECT_EQ(panel->StrengthText->text, "0 %");
    for (int i = 0; i < 6; ++i) panel->StrengthUp();
    EXPECT_EQ(panel->StrengthText->text, "100 %");
}

TEST_F(UISettingsPanelTest, TheCardOpensWithTheStoredValuesAndCloses) {
    UISettingsPanel* panel = MakePanel();
    panel->Close();
    EXPECT_FALSE(panel->Panel->activeSelf());
    // The value is written behind the closed card's back, so the card shows 25 only if opening
    // reads the store again.
    store().SetInt("DrunkStrength", 25);
    panel->Open();
    EXPECT_TRUE(panel->Panel->activeSelf());
    EXPECT_EQ(panel->StrengthText->text, "25 %");
}

}  // namespace
