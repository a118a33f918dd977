/*
 * Runs the game unattended and keeps score of the run. Start wakes the autopilot and makes the
 * thumb that taps buttons; Observe hooks into the game controller, whose callbacks write the
 * record as deaths and completions happen. Update times each level and, on the failed or completed
 * screen, waits and then taps over two frames. The reports are built from the record alone, so
 * they can be asked for at any point of the run.
 */
#include "game/controller/Autoplay.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/Thumb.h"
#include "game/controller/GameController.h"
#include "game/levels/Chunk.h"
#include "game/levels/Level.h"
#include "ui/UIController.h"
#include "ui/UIScreens.h"

namespace Classes::Impl {

namespace {

// Cuts the name at its first bracket, so that copies of one template are counted together:
// "Bridge(Clone)" becomes "Bridge". A name without a bracket is kept whole.
std::string TemplateName(const Levels::Chunk* chunk) {
    if (!chunk) return "none";
    std::string name = chunk->gameObject()->name();
    return name.substr(0, name.find('('));
}

// Stars as the completed screen gives them: none failed three, one two, more one.
int StarsFor(const Levels::Level* level) {
    // The controller enters a chunk once however often the player dies there, so three deaths on
    // one chunk still give two stars. No level counts as no failed chunk.
    const size_t failed = level ? level->FailedChunksIndexes.size() : 0;
    return failed == 0 ? 3 : failed == 1 ? 2 : 1;
}

}  // namespace

void Autoplay::Describe(engine::FieldTable<Autoplay>& t) {
    t.Field("Autopilot", &Autoplay::Autopilot);
    t.Field("Levels", &Autoplay::Levels);
    t.Field("ButtonWait", &Autoplay::ButtonWait);
    t.Field("PointerId", &Autoplay::PointerId);
}

Autoplay::Autoplay() = default;
Autoplay::~Autoplay() = default;

void Autoplay::Start() {
    if (!Autopilot) Autopilot = gameObject()->scene()->FindObjectOfType<Autopilot::Autopilot>(true);
    if (!Autopilot) engine::Log::Error("Autoplay: no autopilot in the scene; nobody starts the levels");
    if (Autopilot) {
        // Set before the activation, so the autopilot already has it when it starts running.
        Autopilot->TapsMainMenu = true;
        Autopilot->gameObject()->SetActive(true);
    }
    thumb = std::make_unique<Autopilot::Thumb>(PointerId);
    Observe();
}

// The controller tells of deaths and completions as they happen; the record is kept here.
void Autoplay::Observe() {
    // Called from Start and again from each Update, because the controller may not exist yet at
    // Start; the flag keeps the hooks from being set twice.
    if (observing || !GameController::IsExist()) return;
    observing = true;
    GameController* game = GameController::Instance();
    // The controller may outlive this object, so the hooks hold a checked reference and do nothing
    // once it is gone.
    engine::Ref<Autoplay> self(this);
    game->OnDeathObserved = [self](GameController::DeathReason reason, Levels::Chunk* chunk) {
        if (!self) return;
        ++self->record.Deaths;
        // Counts towards the level being played and goes back to zero at its completion, while
        // record.Deaths runs on.
        ++self->currentDeaths;
        ++self->record.DeathsByReason[engine::FieldCodec<GameController::DeathReason>::NameOf(reason)];
        ++self->record.DeathsByChunk[TemplateName(chunk)];
    };
    game->OnCompletedObserved = [self](int number) {
        if (!self) return;
        // Deaths and restarts do not reset startedAt, so the time covers every attempt at the
        // level. Without a noted start the time is 0.
        const float seconds = self->startedAt >= 0 ? engine::Time::time() - self->startedAt : 0;
        self->record.Completed.push_back(
            {number, self->currentDeaths, StarsFor(GameController::Instance()->CurrentLevel()), seconds});
        self->currentDeaths = 0;
        self->startedAt = -1;
        engine::Log::Info("Autoplay: level " + std::to_string(number) + " completed");
        if (self->Levels > 0 && static_cast<int>(self->record.Completed.size()) >= self->Levels)
            engine::Application::Quit();
    };
}

// A press on the button's middle this frame and the release over it the next, as a finger taps.
bool Autoplay::TapButtonOf(engine::Behaviour* screen) {
    if (!screen || !screen->gameObject()->activeInHierarchy()) return false;
    auto* button = screen->gameObject()->GetComponentInChildren<engine::Button>();
    auto* rect = button ? button->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !button->IsInteractable()) return false;
    const engine::Rect r = rect->ScreenRect();
    const engine::Vector2 middle{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // The first call presses and leaves tapFrames at 1; the second brings it to 2, releases and
    // clears the wait, so a screen that stays up is tapped again only after another full
    // ButtonWait.
    if (tapFrames == 0) thumb->Press(middle);
    if (++tapFrames >= 2) {
        thumb->Release();
        tapFrames = 0;
        shownFor = 0;
    }
    return true;
}

void Autoplay::Update() {
    Observe();
    if (!GameController::IsExist()) return;
    GameController* game = GameController::Instance();
    // Only the first gameplay frame of a level sets the start; the -1 left by a completion makes
    // room for the next.
    if (game->CurrentState == GameState::Gameplay && startedAt < 0) startedAt = engine::Time::time();
    UI::UIController* ui = UI::UIController::IsExist() ? UI::UIController::Instance() : nullptr;
    engine::Behaviour* screen = nullptr;
    if (ui && game->CurrentState == GameState::Failed) screen = ui->UIFailed.get();
    if (ui && game->CurrentState == GameState::Completed) screen = ui->UICompleted.get();
    if (!screen || !screen->gameObject()->activeInHierarchy()) {
        shownFor = 0;
        // A screen that goes away in mid-tap must not leave the finger pressed.
        if (tapFrames > 0) thumb->Release();
        tapFrames = 0;
        return;
    }
    // Unscaled time keeps the wait the same when the game is slowed or paused.
    shownFor += engine::Time::unscaledDeltaTime();
    if (shownFor >= ButtonWait || tapFrames > 0) TapButtonOf(screen);
}

int Autoplay::StarsTotal() const {
    int stars = 0;
    for (const LevelRecord& l : record.Completed) stars += l.Stars;
    return stars;
}

std::string Autoplay::Report() const {
    // Total deaths include those on a level not yet completed, so they can exceed the sum of the
    // level lines. Two levels with 3 and 1 stars read "4 of 6".
    std::string out = "levels completed: " + std::to_string(record.Completed.size()) + ", stars: " +
                      std::to_string(StarsTotal()) + " of " + std::to_string(3 * record.Completed.size()) +
                      ", deaths: " + std::to_string(record.Deaths) + "\n";
    for (const LevelRecord& l : record.Completed) {
        char line[128];
        std::snprintf(line, sizeof line, "  level %d: %d star(s), %d death(s), %.1f s\n", l.Number, l.Stars,
                      l.Deaths, l.Seconds);
        out += line;
    }
    out += "deaths by reason:";
    for (auto& [reason, n] : record.DeathsByReason) out += " " + reason + " " + std::to_string(n);
    out += "\ndeaths by chunk template:";
    for (auto& [chunk, n] : record.DeathsByChunk) out += " " + chunk + " " + std::to_string(n);
    return out + "\n";
}

// Carries the same figures as Report, with the seconds unrounded.
engine::Json Autoplay::ReportJson() const {
    engine::Json levels = engine::Json::array();
    for (const LevelRecord& l : record.Completed)
        levels.push_back({{"level", l.Number}, {"stars", l.Stars}, {"deaths", l.Deaths}, {"seconds", l.Seconds}});
    return {{"levelsCompleted", record.Completed.size()},
            {"stars", StarsTotal()},
            {"deaths", record.Deaths},
            {"deathsByReason", record.DeathsByReason},
            {"deathsByChunkTemplate", record.DeathsByChunk},
            {"levels", levels}};
}

}  // namespace Classes::Impl

TIPSY_COMPONENT(Classes::Impl::Autoplay, {.ExecutionOrder = -70});
