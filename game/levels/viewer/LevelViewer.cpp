#include "game/levels/viewer/LevelViewer.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/flow/GameScheduler.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerHost.h"
#include "game/levels/Chunk.h"
#include "game/levels/Level.h"
#include "game/levels/LevelHost.h"

namespace Classes::Impl::Levels {

void LevelViewer::Describe(engine::FieldTable<LevelViewer>& t) {
    t.Field("LevelsPrefabs", &LevelViewer::LevelsPrefabs);
    t.Field("ProceduralLevelPrefab", &LevelViewer::ProceduralLevelPrefab);
    t.Field("ProceduralLevels", &LevelViewer::ProceduralLevels);
    t.Field("UseMovableObstacles", &LevelViewer::UseMovableObstacles);
    t.Field("LevelNumber", &LevelViewer::LevelNumber);
    t.Field("RestartDelay", &LevelViewer::RestartDelay);
    t.Field("FinishWait", &LevelViewer::FinishWait);
}

void LevelViewer::Awake() {
    // The first-chunk rule edits the records it plays; this scene plays its own copy of the lists, so the
    // stored content is whole again when the scene is loaded anew.
    if (ProceduralLevels)
        ProceduralLevels.Target = std::make_shared<StoredProceduralLevels>(*ProceduralLevels.Target);
    FillHost();
    FillPlayerHost();
}

// The hooks capture Refs, so a destroyed viewer simply stops answering. The player answers the level's
// questions about himself.
void LevelViewer::FillHost() {
    LevelHost* host = LevelHost::Instance();
    engine::Ref<LevelViewer> self(this);
    host->IsGameplay = [self] { return !self || self->state == GameState::Gameplay; };
    host->UseMovableObstacles = [self] { return !self || self->UseMovableObstacles; };
    host->SpawnedLevelNumber = [self] { return self ? self->ShownNumber() : 0; };
}

// The number of the level on show, which is past LevelNumber when levels before it were skipped.
int LevelViewer::ShownNumber() const {
    return static_cast<int>(std::clamp<long long>(shownNumber.value_or(LevelNumber), INT_MIN, INT_MAX));
}

// The viewer plays the control group: the player walks by himself and dies in the water. A death restarts
// the level at the chunk where it happened, a moment later; the finish ends the play.
void LevelViewer::FillPlayerHost() {
    Characters::PlayerHost* host = Characters::PlayerHost::Instance();
    engine::Ref<LevelViewer> self(this);
    host->CurrentState = [self] { return self ? self->state : GameState::Gameplay; };
    host->StopWhenNoInput = [] { return false; };
    host->RespawnOnFallIntoWater = [] { return false; };
    host->ABTestUseCustomization = [] { return false; };  // the game dresses him level by level
    host->CurrentLevel = [self]() -> Level* { return self ? self->CurrentLevel() : nullptr; };
    host->CurrentLevelNumber = [self] { return self ? self->ShownNumber() : 0; };
    host->OnPlayerDeath = [self](Characters::Player::DeathReason reason, engine::GameObject* deathObject) {
        if (self) self->OnPlayerDeath(reason, deathObject);
    };
    // A hit he survives makes him stumble; a lethal one hands him to the ragdoll.
    host->OnPlayerCollisionWithObstacle = [](engine::Collider*) {
        Characters::Player* player = Characters::Player::Instance();
        engine::Animator* animator = player ? player->AnimationStateMachine() : nullptr;
        if (animator && player->CurrentHealth > 0) animator->SetTrigger("Stumble");
    };
    host->OnPlayerCompletedLevel = [self](ChunkConnection* finish) {
        if (self) self->OnPlayerCompletedLevel(finish);
    };
}

// The player dances for a while, and the level starts again from its beginning with its finish mark, which
// the player put away when he touched it.
void LevelViewer::OnPlayerCompletedLevel(ChunkConnection* finish) {
    state = GameState::Completed;
    if (++record.Finishes == 1) record.FirstFinishTime = engine::Time::time() - launchedAt;
    engine::Log::Info("LevelViewer: finish reached");
    engine::Ref<engine::GameObject> mark(finish ? finish->gameObject() : nullptr);
    Core::GameScheduler::Schedule(FinishWait, [self = engine::Ref<LevelViewer>(this), mark] {
        if (!self || !self->CurrentLevel()) return;
        if (mark) mark->SetActive(true);
        self->state = GameState::Gameplay;
        self->CurrentLevel()->PrepareChunksForLaunch();
        self->CurrentLevel()->LaunchLevel();
    });
}

std::string LevelViewer::Summary() const {
    char finish[96];
    if (record.Finishes > 0)
        std::snprintf(finish, sizeof finish, "finish reached after %.1f s (%d time%s)", record.FirstFinishTime,
                      record.Finishes, record.Finishes == 1 ? "" : "s");
    else
        std::snprintf(finish, sizeof finish, "finish not reached");
    return "level " + std::to_string(ShownNumber()) + " (" + showing + "): " + finish + "; deaths: " +
           std::to_string(record.DeathsInWater + record.DeathsOnObstacles) + " (FallIntoWater " +
           std::to_string(record.DeathsInWater) + ", CollisionWithObstacle " +
           std::to_string(record.DeathsOnObstacles) + ")";
}

void LevelViewer::OnPlayerDeath(Characters::Player::DeathReason reason, engine::GameObject* deathObject) {
    Level* level = CurrentLevel();
    if (!level) return;
    state = GameState::Failed;
    ++(reason == Characters::Player::DeathReason::FallIntoWater ? record.DeathsInWater : record.DeathsOnObstacles);
    const int chunk = level->CurrentActiveChunkIndex;
    auto& failed = level->FailedChunksIndexes;
    if (std::find(failed.begin(), failed.end(), chunk) == failed.end()) failed.push_back(chunk);
    engine::Log::Info(std::string("LevelViewer: the player died (") +
                      engine::FieldCodec<Characters::Player::DeathReason>::NameOf(reason) + ", " +
                      (deathObject ? deathObject->name() : "nothing") + ") on chunk " +
                      std::to_string(chunk) + "; the level restarts there");
    Core::GameScheduler::Schedule(RestartDelay, [self = engine::Ref<LevelViewer>(this)] {
        if (!self || !self->CurrentLevel()) return;
        self->state = GameState::Gameplay;
        self->CurrentLevel()->RestartForCurrentChunk();
    });
}

// From LevelNumber on, a level that cannot be played (its template, or a chunk it needs, did not load) is
// skipped with an error line and the next number is tried, until each level was tried once.
Level* LevelViewer::SpawnLevel() {
    const auto* list = GeneratedList();
    const long long total = static_cast<long long>(LevelsPrefabs.size() + (list ? list->size() : 0));
    for (long long tried = 0; tried < std::max(total, 1LL); ++tried) {
        const long long number = static_cast<long long>(LevelNumber) + tried;
        std::string problem;
        shownNumber = number;
        if (Level* level = SpawnNumber(number, problem)) return level;
        if (problem.empty()) return nullptr;
        engine::Log::Error("LevelViewer: level " + std::to_string(number) + " (" + showing + ") " + problem +
                           "; skipped");
    }
    engine::Log::Error("LevelViewer: no level from " + std::to_string(LevelNumber) + " on can be played");
    return nullptr;
}

std::vector<ProceduralLevelData>* LevelViewer::GeneratedList() const {
    if (!ProceduralLevels) return nullptr;
    return UseMovableObstacles ? &ProceduralLevels->ProceduralLevelsData
                               : &ProceduralLevels->ProceduralLevelsDataNoMovableObstacles;
}

Level* LevelViewer::SpawnNumber(long long number, std::string& problem) {
    engine::Scene& scene = *gameObject()->scene();
    if (number >= 0 && number < static_cast<long long>(LevelsPrefabs.size())) {
        const auto& prefab = LevelsPrefabs[static_cast<size_t>(number)];
        showing = prefab.Path.empty() ? "LevelsPrefabs[" + std::to_string(number) + "]" : prefab.Path;
        if (!prefab) {
            problem = prefab.Path.empty() ? "has no template" : "did not load";
            return nullptr;
        }
        engine::GameObject* go = prefab->Instantiate(scene);
        return go->GetComponent<Level>();
    }
    if (!ProceduralLevelPrefab || !ProceduralLevels) {
        engine::Log::Error("LevelViewer: level " + std::to_string(number) +
                           " is a generated one, and there is no procedural level or no stored levels");
        return nullptr;
    }
    auto& list = *GeneratedList();
    if (list.empty()) {
        engine::Log::Error("LevelViewer: the stored list of generated levels is empty");
        return nullptr;
    }
    // The full level number picks the record, as the game controller does.
    const size_t index = StoredProceduralLevels::RecordIndex(number, list.size());
    showing =
        std::string(UseMovableObstacles ? "ProceduralLevelsData" : "ProceduralLevelsDataNoMovableObstacles") +
        "[" + std::to_string(index) + "]";
    if (const std::string missing = list[index].MissingChunk(); !missing.empty()) {
        problem = "needs " + missing + ", which did not load";
        return nullptr;
    }
    engine::GameObject* go = ProceduralLevelPrefab->Instantiate(scene);
    Level* level = go->GetComponent<Level>();
    if (level) level->SpawnProceduralChunks(list[index]);
    return level;
}

void LevelViewer::Start() {
    Level* level = SpawnLevel();
    if (!level) return;
    currentLevel = level;
    level->transform()->setPosition(engine::Vector3::zero());
    level->PrepareChunksForLaunch();
    level->LaunchLevel();
    launchedAt = engine::Time::time();
    engine::Log::Info("LevelViewer: level " + std::to_string(*shownNumber) + " is " + showing + ", " +
                      std::to_string(level->SpawnedChunks.size()) + " chunks");
}

}  // namespace Classes::Impl::Levels

TIPSY_COMPONENT(Classes::Impl::Levels::LevelViewer, {.ExecutionOrder = -50});
