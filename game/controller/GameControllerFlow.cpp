// The game controller's sequences (start-up, continue) and the handlers of the state table.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Haptics.h"
#include "framework/effects/GameEffectsBase.h"
#include "framework/effects/TapticEffect.h"
#include "game/camera/CameraController.h"
#include "game/characters/Player.h"
#include "game/controller/GameController.h"
#include "game/levels/Level.h"
#include "sdk/AdsController.h"
#include "sdk/AnalyticsController.h"
#include "sdk/StoreReviewController.h"
#include "ui/UIController.h"
#include "ui/UILoading.h"
#include "ui/UIScreens.h"
#include "ui/indicators/UIStarsContainer.h"

namespace Classes::Impl {

namespace {

using Cameras::CameraController;
using Characters::Player;
using UI::UIController;
using UI::UILoading;

// Without a TapticEffect instance the call passes quietly, so callers need no check of their own.
void Haptic(engine::HapticType type) {
    using Core::Effects::TapticEffect;
    if (Core::Effects::GameEffectsBase::GetEffectInstanceInInstance<TapticEffect>())
        TapticEffect::Trigger(type, false);
}

// The player, or an error line saying which step went without him.
Player* ThePlayer(const char* step) {
    // Callers must test the result: a missing player is logged, and the rest of their step still
    // goes on.
    Player* player = Player::Instance();
    if (!player) engine::Log::Error(std::string("GameController: no player in the scene for ") + step);
    return player;
}

UI::UIMainMenu* MainMenu() {
    UI::UIMainMenu* menu = UIController::Instance()->UIMainMenu.get();
    if (!menu) engine::Log::Error("GameController: the UI controller has no main menu");
    return menu;
}

}  // namespace

// The loading screen supplies the length of the warm-up. A time of zero or less makes the launch
// immediate, and onCompleted then runs inside this call.
void GameController::LaunchLevelFromStartupWithWarmup(Callback onCompleted) {
    LaunchLevelInternal(std::move(onCompleted), UILoading::Instance()->StartupWarmupTime);
}

void GameController::LaunchLevelFromUIWithWarmup(Callback onCompleted) {
    LaunchLevelInternal(std::move(onCompleted), UILoading::Instance()->UIWarmupTime);
}

// The end of the start-up and continue chains: the caption fades, the camera reveals the level, the main
// menu shows.
void GameController::RevealMainMenu(bool withZoom) {
    engine::Ref<GameController> self(this);
    // Each step starts from the end of the one before, so the menu never shows over the loading
    // caption or a moving camera. A missing menu is logged, but the state and the touch detector
    // are still set.
    UILoading::Instance()->Hide([self, withZoom] {
        CameraController::Instance()->StartScreenTranslationOut(
            [self] {
                if (!self) return;
                if (auto* menu = MainMenu()) menu->Show();
                self->OnMainMenuShowStarted();
            },
            withZoom);
    });
}

void GameController::OnStartup() {
    engine::Ref<GameController> self(this);
    // A touch behind the loading screen is no first touch: the detector is armed when the main menu shows.
    UI::UIInitialInputReceiver::Instance()->IsInitialInputReceived = true;
    if (auto* menu = MainMenu()) menu->HideWithoutAnimation();
    // The level is spawned only once the loading screen reports that it is up, which hides the
    // building and the warm-up. Each callback tests the controller first, as it may be gone by
    // then.
    UILoading::Instance()->Show(false, [self] {
        if (!self) return;
        self->LaunchLevelFromStartupWithWarmup([self] {
            if (self) self->RevealMainMenu(false);
        });
    });
}

// The stored level number was already raised at the finish, so the launch at the end of this chain
// spawns the next level. The steps run strictly in turn: completed screen, camera, advertisement,
// loading screen, warm-up, main menu.
void GameController::OnCompletedContinueClick() {
    engine::Ref<GameController> self(this);
    UI::UICompleted* completed = UIController::Instance()->UICompleted.get();
    // The screen is held by reference because it may be destroyed while it hides; its star effects
    // are removed only if it still exists.
    auto afterHide = [self, completed = engine::Ref<UI::UICompleted>(completed)] {
        if (!self) return;
        if (completed && completed->StarsContainer) completed->StarsContainer->DespawnStarsFXInstance();
        CameraController::Instance()->StartScreenTranslationIn([self] {
            // The result is ignored: the game goes on whether or not an advertisement was shown.
            SDK::AdsController::Instance()->ShowInterstitialIfNeeded([self](bool) {
                UILoading::Instance()->Show(true, [self] {
                    if (!self) return;
                    self->LaunchLevelFromUIWithWarmup([self] {
                        if (self) self->RevealMainMenu(true);
                    });
                });
            });
        });
    };
    if (!completed) {
        engine::Log::Error("GameController: the UI controller has no completed screen");
        // Without a screen to hide, the chain starts at once instead of leaving the player at the
        // finish.
        afterHide();
        return;
    }
    completed->Hide(afterHide);
}

void GameController::OnMainMenuShowStarted() {
    // Arms the first-touch detector that OnStartup had marked as used; the next touch can now
    // start the level.
    UI::UIInitialInputReceiver::Instance()->IsInitialInputReceived = false;
    CurrentState = GameState::MainMenu;
}

// A missing player costs only the turn towards the camera; the state and the screens change all
// the same.
void GameController::OnCustomizationShowClick() {
    Haptic(engine::HapticType::MediumImpact);
    CurrentState = GameState::Customization;
    if (Player* player = ThePlayer("the customization")) player->StartLookAtCamera();
    UIController::Instance()->MainMenuToCustomization();
}

void GameController::OnCustomizationExitClick() {
    Haptic(engine::HapticType::MediumImpact);
    CurrentState = GameState::MainMenu;
    if (Player* player = ThePlayer("the end of the customization")) player->ResetLookAtCamera({});
    UIController::Instance()->CustomizationToMainMenu({});
}

void GameController::OnInitialInputReceived() {
    // Reports the stored number, which stays the same through deaths and restarts until the level
    // is completed.
    SDK::AnalyticsController::Instance()->LevelStarted(CurrentLevelNumber());
    Haptic(engine::HapticType::MediumImpact);
    UIController::Instance()->MainMenuToGameplay();
    if (Player* player = ThePlayer("the first touch")) player->IsMovingForward = true;
    CurrentState = GameState::Gameplay;
}

// The level is told only that a change took place; the two chunks are not passed on.
void GameController::OnPlayerChunkChanged(Levels::Chunk*, Levels::Chunk*) {
    if (currentLevel) currentLevel->OnPlayerChunkChanged();
}

void GameController::OnPlayerDeath(DeathReason deathReason, engine::GameObject* deathObject) {
    Player* player = ThePlayer("a death");
    // Without a player the chunk is reported as null, here and to the observer below.
    SDK::AnalyticsController::Instance()->LevelFailed(CurrentLevelNumber(), player ? player->CurrentChunk() : nullptr,
                                                      deathReason, deathObject);
    CurrentState = GameState::Failed;
    Haptic(engine::HapticType::Failure);
    // Runs before the chunk is added to the failed list, so an observer reading that list does not
    // yet see this death.
    if (OnDeathObserved) OnDeathObserved(deathReason, player ? player->CurrentChunk() : nullptr);
    // The failed screen waits for the death effect to call back, while the state is Failed from
    // this moment.
    CameraController::Instance()->StartDeathFX(
        [deathReason] { UIController::Instance()->GameplayToFailed(deathReason); });
    if (!currentLevel) return;
    auto& failed = currentLevel->FailedChunksIndexes;
    const int chunk = currentLevel->CurrentActiveChunkIndex;
    // Each chunk is listed once, whatever the number of deaths on it: dying on chunk 4 twice and
    // then on 6 leaves 4 and 6. Autoplay derives its stars from the length of this list.
    if (std::find(failed.begin(), failed.end(), chunk) == failed.end()) {
        engine::Log::Info("Add CurrentLevel.CurrentActiveChunkIndex");
        failed.push_back(chunk);
    }
}

void GameController::OnPlayerCompletedLevel(Levels::ChunkConnection*) {
    SDK::AnalyticsController::Instance()->LevelCompleted(CurrentLevelNumber());
    // Analytics and the observer come before the number is raised: at the end of level 7 both are
    // told 7, and 8 is stored afterwards.
    if (OnCompletedObserved) OnCompletedObserved(CurrentLevelNumber());
    // Raised at the finish and not at the continue button, so leaving the game on the completed
    // screen does not lose the level.
    CurrentLevelNumber(CurrentLevelNumber() + 1);
    CurrentState = GameState::Completed;
    SDK::StoreReviewController::Instance()->TryRequestRating();
    Haptic(engine::HapticType::Success);
    CameraController::Instance()->PlayCompletedFX([] { UIController::Instance()->GameplayToCompleted(); });
}

void GameController::OnFailedRestartClicked() {
    CameraController::Instance()->ResetDeathFX();
    // The same level instance is restarted; nothing is spawned, and the level number stays as it
    // is.
    if (currentLevel) currentLevel->RestartForCurrentChunk();
    // The main menu comes back after the advertisement step has called back, again whatever its
    // result.
    SDK::AdsController::Instance()->ShowInterstitialIfNeeded(
        [](bool) { UIController::Instance()->FailedToMainMenu([] {}); });
}

}  // namespace Classes::Impl
