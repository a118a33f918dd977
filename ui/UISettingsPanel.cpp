/*
 * Shows the sound, haptics and strength settings and changes them on click. The panel keeps no
 * copy of the values: each change is written to SoundController, the database or ComfortSettings,
 * and Refresh then reads everything back into the widgets. UISwitch only draws the state it is
 * given, so a change without a Refresh would leave the old picture standing.
 */
#include "ui/UISettingsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/effects/ComfortSettings.h"
#include "framework/effects/TapticEffect.h"
#include "framework/sound/SoundController.h"
#include "framework/storage/GameDatabaseController.h"
#include "ui/UIScreens.h"

namespace Classes::UI {

using Core::Effects::ComfortSettings;
using Core::Effects::TapticEffect;

void UISwitch::Describe(engine::FieldTable<UISwitch>& t) {
    t.Field("Track", &UISwitch::Track);
    t.Field("Knob", &UISwitch::Knob);
    t.Field("Caption", &UISwitch::Caption);
    t.Field("OnColor", &UISwitch::OnColor);
    t.Field("OffColor", &UISwitch::OffColor);
    t.Field("KnobTravel", &UISwitch::KnobTravel);
}

void UISwitch::Set(bool on) {
    isOn = on;
    if (Track) Track->color = on ? OnColor : OffColor;
    // With a KnobTravel of 20 the knob sits at x 20 when on and -20 when off, and the caption at
    // -14 or 14.
    if (Knob) Knob->setAnchoredPosition({on ? KnobTravel : -KnobTravel, 0});
    if (!Caption) return;
    // The caption sits on the side the knob has left.
    Caption->text = on ? "On" : "Off";
    if (auto* rt = Caption->rectTransform()) rt->setAnchoredPosition({on ? -KnobTravel * 0.7f : KnobTravel * 0.7f, 0});
}

void UISettingsPanel::Describe(engine::FieldTable<UISettingsPanel>& t) {
    t.Field("Panel", &UISettingsPanel::Panel);
    t.Field("SoundSwitch", &UISettingsPanel::SoundSwitch);
    t.Field("HapticsSwitch", &UISettingsPanel::HapticsSwitch);
    t.Field("StrengthText", &UISettingsPanel::StrengthText);
    t.Field("StrengthFill", &UISettingsPanel::StrengthFill);
    t.Action("Open", &UISettingsPanel::Open);
    t.Action("Close", &UISettingsPanel::Close);
    t.Action("ToggleSound", &UISettingsPanel::ToggleSound);
    t.Action("ToggleHaptics", &UISettingsPanel::ToggleHaptics);
    t.Action("StrengthUp", &UISettingsPanel::StrengthUp);
    t.Action("StrengthDown", &UISettingsPanel::StrengthDown);
}

void UISettingsPanel::Awake() {
    Core::Sound::SoundController::Instance()->InvalidateMuteState();
    Refresh();
}

bool UISettingsPanel::IsMuted() {
    return Core::Sound::SoundController::Instance()->IsMuted();
}

bool UISettingsPanel::IsHapticsOn() const {
    auto& db = Core::Storage::GameDatabaseController::Database();
    // Although the method is const, the first read stores true, so haptics start switched on and
    // the key exists from then on.
    if (!db.ContainsKey(TapticEffect::StorageKey)) db.SetBool(TapticEffect::StorageKey, true);
    return db.GetBool(TapticEffect::StorageKey);
}

void UISettingsPanel::Open() {
    // Refreshing before the panel appears picks up values changed elsewhere since the last Open.
    Refresh();
    if (Panel) Panel->SetActive(true);
}

void UISettingsPanel::Close() {
    if (Panel) Panel->SetActive(false);
}

void UISettingsPanel::ToggleSound() {
    Core::Sound::SoundController::Instance()->SwitchMuted();
    Refresh();
}

void UISettingsPanel::ToggleHaptics() {
    // On a fresh database IsHapticsOn stores true first, so the first toggle writes false.
    Core::Storage::GameDatabaseController::Database().SetBool(TapticEffect::StorageKey, !IsHapticsOn());
    Refresh();
    MediumHaptic();
}

void UISettingsPanel::StrengthUp() {
    // No range check is made here; Refresh displays the value ComfortSettings reports afterwards,
    // not this sum.
    ComfortSettings::SetDrunkStrength(ComfortSettings::DrunkStrength() + StrengthStep);
    Refresh();
}

void UISettingsPanel::StrengthDown() {
    ComfortSettings::SetDrunkStrength(ComfortSettings::DrunkStrength() - StrengthStep);
    Refresh();
}

void UISettingsPanel::Refresh() {
    if (SoundSwitch) SoundSwitch->Set(!IsMuted());
    if (HapticsSwitch) HapticsSwitch->Set(IsHapticsOn());
    const int strength = ComfortSettings::DrunkStrength();
    if (StrengthText) StrengthText->text = std::to_string(strength) + " %";
    // The cast makes this a float division. A strength of 50 against a maximum of 200 would fill
    // 0.25, where integer division would give 0.
    if (StrengthFill) StrengthFill->fillAmount = static_cast<float>(strength) / ComfortSettings::MaxDrunkStrength;
}

}  // namespace Classes::UI

TIPSY_COMPONENT(Classes::UI::UISwitch);
TIPSY_COMPONENT(Classes::UI::UISettingsPanel);
