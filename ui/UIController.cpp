/*
 * Swaps one screen for another by hiding the old and showing the new. Leaving the main menu or
 * customization chains the next screen to the end of the hide animation, leaving gameplay is
 * immediate, and leaving the failed screen waits on the scheduler. The delayed steps capture Refs
 * to the screens they need and test them when they run.
 */
#include "ui/UIController.h"

#include "framework/flow/GameScheduler.h"
#include "ui/UIGameplay.h"
#include "ui/UIHost.h"
#include "ui/UIScreens.h"
#include "ui/customization/UICustomization.h"

namespace Classes::UI {

void UIController::Describe(engine::FieldTable<UIController>& t) {
    t.Field("UIFailed", &UIController::UIFailed);
    t.Field("UICompleted", &UIController::UICompleted);
    t.Field("UIMainMenu", &UIController::UIMainMenu);
    t.Field("UIGameplay", &UIController::UIGameplay);
    t.Field("UICustomization", &UIController::UICustomization);
}

void UIController::Start() {
    if (UIMainMenu) UIMainMenu->HideWithoutAnimation();
    if (UIFailed) UIFailed->Hide();
    if (UICompleted) UICompleted->HideWithoutAnimation();
    if (UIGameplay) UIGameplay->HideWithoutAnimation();
    if (UICustomization) UICustomization->HideWithoutAnimation();
}

void UIController::MainMenuToCustomization() {
    engine::Ref<Classes::UI::UICustomization> next = UICustomization;
    if (!UIMainMenu) return;
    UIMainMenu->HideAnimated([next] {
        if (next) next->Show();
    });
}

void UIController::CustomizationToMainMenu(Callback mainMenuShowCallback) {
    engine::Ref<Classes::UI::UIMainMenu> menu = UIMainMenu;
    if (!UICustomization) return;
    UICustomization->HideAnimated([menu, mainMenuShowCallback] {
        // The caller's callback runs after customization has hidden but before the menu starts to
        // show, and it runs even if the menu is gone.
        if (mainMenuShowCallback) mainMenuShowCallback();
        if (menu) menu->ShowAnimated([] {});
    });
}

void UIController::MainMenuToGameplay() {
    engine::Ref<Classes::UI::UIGameplay> next = UIGameplay;
    if (!UIMainMenu) return;
    UIMainMenu->HideAnimated([next] {
        if (next) next->Show();
    });
}

void UIController::GameplayToFailed(DeathReason deathReason) {
    if (UIGameplay) UIGameplay->HideWithoutAnimation();
    if (!UIFailed) return;
    UIFailed->Show();
    UIFailed->SetDeathReason(deathReason);
}

void UIController::GameplayToCompleted() {
    if (UIGameplay) UIGameplay->HideWithoutAnimation();
    if (UICompleted) UICompleted->Show();
}

void UIController::FailedToMainMenu(Callback mainMenuShownCallback) {
    if (!UIFailed) return;
    UIFailed->Hide();
    engine::Ref<Classes::UI::UIMainMenu> menu = UIMainMenu;
    // The wait is the blink's FadedTime alone, counted from this call. Here the caller's callback
    // is handed to the menu's ShowAnimated, so without a menu it does not run, while
    // OnMainMenuShowStarted is still called.
    Core::GameScheduler::Schedule(UIFailed->RestartBlinkInfo.FadedTime, [menu, mainMenuShownCallback] {
        if (menu) menu->ShowAnimated(mainMenuShownCallback);
        UIHost::Call(&UIHost::OnMainMenuShowStarted);
    });
}

}  // namespace Classes::UI

TIPSY_COMPONENT(Classes::UI::UIController);
