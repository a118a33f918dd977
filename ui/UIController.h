// The one object that knows the five screens and performs every transition between them, in the order the
// game's flow needs; the game controller decides when.
#pragma once

#include "engine/core/Ref.h"
#include "framework/flow/SingletonBehaviour.h"
#include "game/characters/Player.h"
#include "ui/UIScreen.h"

namespace Classes::UI {

class UICompleted;
class UICustomization;
class UIFailed;
class UIGameplay;
class UIMainMenu;

class UIController : public Core::SingletonBehaviour<UIController> {
public:
    using DeathReason = Impl::Characters::Player::DeathReason;

    engine::Ref<Classes::UI::UIFailed> UIFailed;
    engine::Ref<Classes::UI::UICompleted> UICompleted;
    engine::Ref<Classes::UI::UIMainMenu> UIMainMenu;
    engine::Ref<Classes::UI::UIGameplay> UIGameplay;
    engine::Ref<Classes::UI::UICustomization> UICustomization;

    static void Describe(engine::FieldTable<UIController>& t);
    // Every screen starts hidden, without a slide.
    void Start() override;

    void MainMenuToCustomization();
    void CustomizationToMainMenu(Callback mainMenuShowCallback = {});
    void MainMenuToGameplay();
    void GameplayToFailed(DeathReason deathReason);
    void GameplayToCompleted();
    // The main menu slides in when the failed screen's restart blink has held its peak.
    void FailedToMainMenu(Callback mainMenuShownCallback = {});
};

}  // namespace Classes::UI
