// The game controller answers the level, the player and the screens through their hosts. Each hook captures
// a Ref, so a destroyed controller stops answering and the host's own fallback (an error line) takes over.
#include "game/characters/PlayerHost.h"
#include "game/controller/GameController.h"
#include "game/levels/LevelHost.h"
#include "ui/UIHost.h"

namespace Classes::Impl {

// Each call writes to its own host, so a new hook belongs in the method of the host that will ask
// it.
void GameController::FillHosts() {
    FillLevelHost();
    FillPlayerHost();
    FillUIHost();
}

// The lambdas stay installed on the host after the controller is gone, so each tests its Ref on
// every call and then answers false, 0 or null.
void GameController::FillLevelHost() {
    Levels::LevelHost* host = Levels::LevelHost::Instance();
    engine::Ref<GameController> self(this);
    // The state is read when the host asks, not when the hook is filled, so the answer follows
    // every later state change.
    host->IsGameplay = [self] { return self && self->CurrentState == GameState::Gameplay; };
    // The configuration is fetched anew on each call, so nothing has to be refilled when another
    // one becomes current.
    host->UseMovableObstacles = [self] { return self && self->CurrentABTestConfiguration().UseMovableObstacles; };
    host->SpawnedLevelNumber = [self] { return self ? self->SpawnedLevelNumber : 0; };
    // The pointer is borrowed: the controller keeps ownership, so a caller must neither delete it
    // nor hold it longer than the controller lives.
    host->ProceduralLevels = [self]() -> Levels::StoredProceduralLevels* {
        return self ? self->ProceduralLevels.get() : nullptr;
    };
}

void GameController::FillPlayerHost() {
    Characters::PlayerHost* host = Characters::PlayerHost::Instance();
    engine::Ref<GameController> self(this);
    // MainMenu is the answer without a controller, so a test for Gameplay fails instead of
    // treating a dead game as running.
    host->CurrentState = [self] { return self ? self->CurrentState : GameState::MainMenu; };
    host->StopWhenNoInput = [self] { return self && self->CurrentABTestConfiguration().StopWhenNoInput; };
    host->RespawnOnFallIntoWater = [self] {
        return self && self->CurrentABTestConfiguration().RespawnOnFallIntoWater;
    };
    host->ABTestUseCustomization = [self] { return self && self->ABTestUseCustomization; };
    host->CurrentLevel = [self]() -> Levels::Level* { return self ? self->CurrentLevel() : nullptr; };
    host->CurrentLevelNumber = [self] { return self ? self->CurrentLevelNumber() : 0; };
    // The event hooks return nothing, so with the controller gone the event is simply dropped.
    host->OnPlayerDeath = [self](DeathReason reason, engine::GameObject* deathObject) {
        if (self) self->OnPlayerDeath(reason, deathObject);
    };
    host->OnPlayerCompletedLevel = [self](Levels::ChunkConnection* finish) {
        if (self) self->OnPlayerCompletedLevel(finish);
    };
    host->OnPlayerFallIntoWater = [self] {
        if (self) self->OnPlayerFallIntoWater();
    };
    host->OnPlayerCollisionWithObstacle = [self](engine::Collider* other) {
        if (self) self->OnPlayerCollisionWithObstacle(other);
    };
}

// State, level and level number are answered just as for the player host; keep the two in step, or
// the screens and the player would disagree about the game.
void GameController::FillUIHost() {
    UI::UIHost* host = UI::UIHost::Instance();
    engine::Ref<GameController> self(this);
    host->CurrentState = [self] { return self ? self->CurrentState : GameState::MainMenu; };
    host->CurrentLevel = [self]() -> Levels::Level* { return self ? self->CurrentLevel() : nullptr; };
    host->CurrentLevelNumber = [self] { return self ? self->CurrentLevelNumber() : 0; };
    host->ABTestUseCustomization = [self] { return self && self->ABTestUseCustomization; };
    // Wraps a handler without arguments in the same Ref test, so the six hooks below need no
    // lambda of their own. The built-in ->* needs a raw pointer, hence self.get().
    auto call = [self](void (GameController::*handler)()) {
        return [self, handler] {
            if (self) (self.get()->*handler)();
        };
    };
    host->OnInitialInputReceived = call(&GameController::OnInitialInputReceived);
    host->OnFailedRestartClicked = call(&GameController::OnFailedRestartClicked);
    host->OnCompletedContinueClick = call(&GameController::OnCompletedContinueClick);
    host->OnMainMenuShowStarted = call(&GameController::OnMainMenuShowStarted);
    host->OnCustomizationShowClick = call(&GameController::OnCustomizationShowClick);
    host->OnCustomizationExitClick = call(&GameController::OnCustomizationExitClick);
}

}  // namespace Classes::Impl
