// The main menu, the failed screen and the completed screen. The gameplay overlay and the customization
// screen have headers of their own.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/characters/Player.h"
#include "ui/UIBlinker.h"
#include "ui/UIScreen.h"

namespace engine {
class GameObject;
class Image;
class Text;
class TweenAnimation;
}  // namespace engine

namespace Classes::UI {

class UIStarsContainer;

class UIMainMenu : public UIAnimatedScreen {
public:
    using UIAnimatedScreen::Hide;
    using UIAnimatedScreen::Show;

    engine::Ref<engine::Image> HelpPage;
    engine::Ref<engine::GameObject> HelpButton;
    engine::Ref<engine::GameObject> CustomizeButton;
    bool HelpButtonVisible = false;

    static void Describe(engine::FieldTable<UIMainMenu>& t);
    void Awake() override;
    void Update() override;

    // The game controller's ABTestUseCustomization.
    bool CustomizeButtonVisible() const;
    void ShowAnimated(Callback onCompleted = {}) override;
    void HideAnimated(Callback onCompleted = {}) override;
    void ShowHelp();
    void HideHelp();
    // The customize button: the game controller opens the dressing screen.
    void OnCustomizeClick();
    // The sober button: sober mode offers its rewarded video.
    void OnSoberClick();
    void UpdateButtonsVisibility();
};

class UIFailed : public UIScreen {
public:
    using DeathReason = Impl::Characters::Player::DeathReason;

    UIBlinker::BlinkInfo RestartBlinkInfo;
    engine::Ref<engine::TweenAnimation> ShowTween;
    engine::Ref<engine::Text> DeathReasonText;
    std::string DeathReasonWaterText;
    std::string DeathReasonObstacleText;

    static void Describe(engine::FieldTable<UIFailed>& t);

    void Show() override;
    void SetDeathReason(DeathReason deathReason);
    // The restart button: one tap only, then the blink whose peak restarts the level.
    void OnClick();
};

class UICompleted : public UIAnimatedScreen {
public:
    using UIAnimatedScreen::Hide;
    using UIAnimatedScreen::Show;

    engine::Ref<UIStarsContainer> StarsContainer;

    static void Describe(engine::FieldTable<UICompleted>& t);

    void Show() override;
    void OnContinueClick();
};

// Switches the screen's pointer input (its canvas raycaster) on or off.
void SetScreenInput(engine::Behaviour& screen, bool enabled);
// Medium-impact haptic feedback through the scene's effects, when they are there.
void MediumHaptic();

}  // namespace Classes::UI
