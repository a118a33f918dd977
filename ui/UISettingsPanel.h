// The main menu's settings card: sound on or off (the sound controller's "Muted" switch), vibration on or
// off (stored as "IsTapticEnabled", the switch the haptic feedback reads) and the comfort strength of the drunk
// picture and the camera shakes, in steps of 25 %. A switch is a track whose knob slides to the on or off side.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Classes::UI {

class UISwitch : public engine::Behaviour {
public:
    engine::Ref<engine::Image> Track;
    engine::Ref<engine::RectTransform> Knob;
    engine::Ref<engine::Text> Caption;  // "On" or "Off"
    engine::Color OnColor = engine::Color(0.024f, 0.839f, 0.627f, 1);
    engine::Color OffColor = engine::Color(0.74f, 0.77f, 0.81f, 1);
    float KnobTravel = 60;  // canvas units either side of the middle

    static void Describe(engine::FieldTable<UISwitch>& t);
    bool IsOn() const { return isOn; }
    void Set(bool on);

private:
    bool isOn = false;
};

class UISettingsPanel : public engine::Behaviour {
public:
    static constexpr int StrengthStep = 25;  // percent

    engine::Ref<engine::GameObject> Panel;
    engine::Ref<UISwitch> SoundSwitch;
    engine::Ref<UISwitch> HapticsSwitch;
    engine::Ref<engine::Text> StrengthText;
    engine::Ref<engine::Image> StrengthFill;

    static void Describe(engine::FieldTable<UISettingsPanel>& t);
    void Awake() override;

    void Open();
    void Close();
    void ToggleSound();
    void ToggleHaptics();
    void StrengthUp();
    void StrengthDown();

    bool IsMuted();
    bool IsHapticsOn() const;
    // Shows the stored values.
    void Refresh();
};

}  // namespace Classes::UI
