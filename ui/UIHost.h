// Where the screens reach the collaborators that other parts of the game provide: the game controller, sober
// mode, the publisher's promotion square, analytics and the celebrations. Each of them fills in its own hooks
// when it wakes (capturing a Ref, never a bare this); a hook nobody filled in is skipped, and the Call
// functions say what stands in for it. One per scene; the screens never create it.
#pragma once

#include <functional>

#include "framework/flow/SingletonBehaviour.h"
#include "game/GameState.h"

namespace Classes::Impl::Levels {
class Level;
}

namespace Classes::UI {

class UIHost : public Core::SingletonBehaviour<UIHost> {
public:
    using GameState = Impl::GameState;

    // ---- the game controller ----
    std::function<GameState()> CurrentState;
    std::function<Impl::Levels::Level*()> CurrentLevel;  // the live level
    std::function<int()> CurrentLevelNumber;             // CurrentLevelNumberPersistentInt's value, from 0
    std::function<bool()> ABTestUseCustomization;       // remote "ab_cst_on": the customize button shows
    std::function<void()> OnInitialInputReceived;
    std::function<void()> OnFailedRestartClicked;
    std::function<void()> OnCompletedContinueClick;
    std::function<void()> OnMainMenuShowStarted;
    std::function<void()> OnCustomizationShowClick;  // the main menu's customize button
    std::function<void()> OnCustomizationExitClick;  // the customization screen's done button
    // ---- sober mode (without these, the main menu tells the scene's SoberMode itself) ----
    std::function<void()> OnMainMenuShow;
    std::function<void()> OnMainMenuHide;
    // ---- the publisher's promotion square ----
    std::function<void()> ShowSquareIfNeeded;
    std::function<void()> HideSquare;
    // ---- analytics ----
    std::function<void()> HelpClick;
    std::function<void()> CustomizeClick;
    // ---- the celebration scenes of the completed screen ----
    std::function<void()> PlayRandomScene;
    std::function<void()> StartFadeOut;

    // The scene's host, or null (never creates one).
    static UIHost* Find();

    // Without a game controller (a scene of screens alone) the game is in play.
    static GameState CallCurrentState();
    // Without a game controller, the level in the scene.
    static Impl::Levels::Level* CallCurrentLevel();
    static int CallCurrentLevelNumber();
    // Without a game controller the customize button shows.
    static bool CallABTestUseCustomization();
    // Each of these runs its hook when there is one, else nothing.
    static void Call(std::function<void()> UIHost::*hook);
};

}  // namespace Classes::UI
