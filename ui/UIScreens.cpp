/*
 * Turns shows and button clicks into UIHost hooks, sober mode calls and haptics, while the screens
 * themselves only switch objects, text, stars and input. The failed and completed screens take a
 * single press. Their click handler turns the canvas raycaster off and the next Show turns it back
 * on, so the two must stay paired.
 */
#include "ui/UIScreens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/config/XConfig.h"
#include "framework/effects/GameEffectsBase.h"
#include "framework/effects/TapticEffect.h"
#include "game/drunk/SoberMode.h"
#include "game/levels/Level.h"
#include "ui/UIHost.h"
#include "ui/indicators/UIStarsContainer.h"

namespace Classes::UI {

void SetScreenInput(engine::Behaviour& screen, bool enabled) {
    // A screen without a raycaster is left as it is.
    if (auto* raycaster = screen.GetComponent<engine::GraphicRaycaster>()) raycaster->setEnabled(enabled);
}

void MediumHaptic() {
    using Core::Effects::TapticEffect;
    if (Core::Effects::GameEffectsBase::GetEffectInstanceInInstance<TapticEffect>())
        TapticEffect::Trigger(TapticEffect::FeedbackType::MediumImpact, false);
}

// ---- main menu ----

void UIMainMenu::Describe(engine::FieldTable<UIMainMenu>& t) {
    t.Include<UIAnimatedScreen>();
    t.Field("HelpPage", &UIMainMenu::HelpPage);
    t.Field("HelpButton", &UIMainMenu::HelpButton);
    t.Field("CustomizeButton", &UIMainMenu::CustomizeButton);
    t.Field("HelpButtonVisible", &UIMainMenu::HelpButtonVisible);
    t.Action("ShowHelp", &UIMainMenu::ShowHelp);
    t.Action("HideHelp", &UIMainMenu::HideHelp);
    t.Action("OnCustomizeClick", &UIMainMenu::OnCustomizeClick);
    t.Action("OnSoberClick", &UIMainMenu::OnSoberClick);
}

void UIMainMenu::Awake() {
    Core::Config::XConfig::Instance()->AddRemoteVarContainer(this);
}

void UIMainMenu::Update() {
    UpdateButtonsVisibility();
}

bool UIMainMenu::CustomizeButtonVisible() const {
    return UIHost::CallABTestUseCustomization();
}

namespace {

// Sober mode hears of the menu through the host's hook, or straight from the scene's sober mode without one.
void TellSoberMode(bool shown) {
    UIHost* host = UIHost::Find();
    std::function<void()> UIHost::*hook = shown ? &UIHost::OnMainMenuShow : &UIHost::OnMainMenuHide;
    // A filled-in hook replaces the direct call, so the two ways never both run. Each direction is
    // checked by itself: a host with only OnMainMenuShow filled in still leads to the direct
    // OnMainMenuHide.
    if (host && host->*hook) {
        (host->*hook)();
        return;
    }
    if (!Impl::Drunk::SoberMode::IsExist()) return;
    if (shown)
        Impl::Drunk::SoberMode::Instance()->OnMainMenuShow();
    else
        Impl::Drunk::SoberMode::Instance()->OnMainMenuHide();
}

}  // namespace

void UIMainMenu::ShowAnimated(Callback onCompleted) {
    // Sober mode is told here because Show() and Show(callback) both arrive through this virtual
    // method. The next call names UIScreen's Show on purpose: a plain Show() would come back to
    // this method without end.
    TellSoberMode(true);
    UIScreen::Show();
    PlayAnimations(true, std::move(onCompleted));
}

void UIMainMenu::HideAnimated(Callback onCompleted) {
    // Sober mode hears of the hide when the slide starts, not when the menu is gone.
    TellSoberMode(false);
    PlayAnimations(false, std::move(onCompleted));
}

void UIMainMenu::ShowHelp() {
    UIHost::Call(&UIHost::HelpClick);
    if (HelpPage) HelpPage->gameObject()->SetActive(true);
}

void UIMainMenu::HideHelp() {
    if (HelpPage) HelpPage->gameObject()->SetActive(false);
}

void UIMainMenu::OnSoberClick() {
    if (Impl::Drunk::SoberMode::IsExist()) Impl::Drunk::SoberMode::Instance()->OnRWClick();
}

void UIMainMenu::OnCustomizeClick() {
    UIHost::Call(&UIHost::OnCustomizationShowClick);
}

void UIMainMenu::UpdateButtonsVisibility() {
    // Update applies this each frame, so a change to the flag or to the host's answer appears
    // without showing the menu again.
    if (HelpButton) HelpButton->SetActive(HelpButtonVisible);
    if (CustomizeButton) CustomizeButton->SetActive(CustomizeButtonVisible());
}

// ---- failed ----

void UIFailed::Describe(engine::FieldTable<UIFailed>& t) {
    t.Include<UIScreen>();
    t.Field("RestartBlinkInfo", &UIFailed::RestartBlinkInfo);
    t.Field("ShowTween", &UIFailed::ShowTween);
    t.Field("DeathReasonText", &UIFailed::DeathReasonText);
    t.Field("DeathReasonWaterText", &UIFailed::DeathReasonWaterText);
    t.Field("DeathReasonObstacleText", &UIFailed::DeathReasonObstacleText);
    t.Action("OnClick", &UIFailed::OnClick);
}

void UIFailed::Show() {
    MediumHaptic();
    UIScreen::Show();
    UIHost::Call(&UIHost::ShowSquareIfNeeded);
    SetScreenInput(*this, true);
    if (ShowTween) ShowTween->Restart();
}

void UIFailed::SetDeathReason(DeathReason deathReason) {
    if (!DeathReasonText) return;
    // Every reason other than FallIntoWater gets the obstacle text.
    DeathReasonText->text =
        deathReason == DeathReason::FallIntoWater ? DeathReasonWaterText : DeathReasonObstacleText;
}

void UIFailed::OnClick() {
    UIHost::Call(&UIHost::HideSquare);
    // Input goes off before the blink starts, so a second tap cannot start another. The callback
    // captures nothing and looks the host up when it runs, so it does not need this screen to be
    // there still.
    SetScreenInput(*this, false);
    UIBlinker::Instance()->StartBlink(RestartBlinkInfo, [] { UIHost::Call(&UIHost::OnFailedRestartClicked); },
                                      {});
}

// ---- completed ----

void UICompleted::Describe(engine::FieldTable<UICompleted>& t) {
    t.Include<UIAnimatedScreen>();
    t.Field("StarsContainer", &UICompleted::StarsContainer);
    t.Action("OnContinueClick", &UICompleted::OnContinueClick);
}

void UICompleted::Show() {
    SetScreenInput(*this, true);
    UIHost::Call(&UIHost::PlayRandomScene);
    UIHost::Call(&UIHost::ShowSquareIfNeeded);
    Impl::Levels::Level* level = UIHost::CallCurrentLevel();
    std::size_t failed = level ? level->FailedChunksIndexes.size() : 0;
    // No failed chunk gives three stars, one gives two, and two or more give one. Without a level
    // the count is 0, hence three stars.
    UIStarsContainer::StarsAmount amount = failed == 0   ? UIStarsContainer::StarsAmount::ThreeStars
                                           : failed == 1 ? UIStarsContainer::StarsAmount::TwoStars
                                                         : UIStarsContainer::StarsAmount::OneStar;
    if (StarsContainer) StarsContainer->ShowStars(amount);
    ShowAnimated({});
}

void UICompleted::OnContinueClick() {
    UIHost::Call(&UIHost::HideSquare);
    UIHost::Call(&UIHost::StartFadeOut);
    // The controller is told last of the three, after the square's hiding and the fade-out have
    // been requested.
    UIHost::Call(&UIHost::OnCompletedContinueClick);
    SetScreenInput(*this, false);
}

}  // namespace Classes::UI

TIPSY_COMPONENT(Classes::UI::UIMainMenu);
TIPSY_COMPONENT(Classes::UI::UIFailed);
TIPSY_COMPONENT(Classes::UI::UICompleted);
