// The level viewer (content/scenes/levels.json): spawns level N the way the game chooses it — a hand-made
// template for the first numbers, a stored generated level after them — launches it and lets the player
// walk it, standing in for the game controller through the LevelHost and the PlayerHost; the scene's camera
// controller follows him. It keeps a record of the play: the finishes and the deaths by cause.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/GameState.h"
#include "game/characters/Player.h"
#include "game/levels/StoredProceduralLevels.h"

namespace Classes::Impl::Levels {

class ChunkConnection;
class Level;

class LevelViewer : public engine::Behaviour {
public:
    // The hand-made levels, in play order; one whose file did not load stays empty and is skipped.
    std::vector<engine::OptionalAssetRef<engine::Template>> LevelsPrefabs;
    engine::AssetRef<engine::Template> ProceduralLevelPrefab;   // the empty level generated ones fill
    engine::AssetRef<StoredProceduralLevels> ProceduralLevels;  // the stored generated levels
    bool UseMovableObstacles = true;
    int LevelNumber = 0;  // counts from 0; past the hand-made levels come the generated ones
    float RestartDelay = 2;  // seconds from a death of the player to the restart at its chunk
    float FinishWait = 5;    // seconds of dancing at the finish mark before the level starts again

    // What happened since the level was first launched.
    struct PlayRecord {
        int Finishes = 0;
        float FirstFinishTime = -1;  // seconds of game time from the launch to the first finish
        int DeathsInWater = 0;
        int DeathsOnObstacles = 0;
    };

    static void Describe(engine::FieldTable<LevelViewer>& t);

    Level* CurrentLevel() const { return currentLevel.get(); }
    // What is on show, for the log and for tests: "levels/level-01.json" or "ProceduralLevelsData[8]".
    const std::string& Showing() const { return showing; }
    const PlayRecord& Record() const { return record; }
    // One line for the run's report: "level 2 (levels/level-03.json): finish reached after 41.3 s (1 time);
    // deaths: 1 (FallIntoWater 1, CollisionWithObstacle 0)".
    std::string Summary() const;

    void Awake() override;
    void Start() override;

private:
    Level* SpawnLevel();
    // Spawns level `number`, or says in `problem` why it cannot be played (left empty when no level can).
    Level* SpawnNumber(long long number, std::string& problem);
    std::vector<ProceduralLevelData>* GeneratedList() const;
    int ShownNumber() const;
    void FillHost();
    void FillPlayerHost();
    void OnPlayerDeath(Characters::Player::DeathReason reason, engine::GameObject* deathObject);
    void OnPlayerCompletedLevel(ChunkConnection* finish);

    engine::Ref<Level> currentLevel;
    std::string showing;
    GameState state = GameState::Gameplay;
    std::optional<long long> shownNumber;  // the number being spawned or shown, once Start has begun
    PlayRecord record;
    float launchedAt = 0;  // game seconds
};

}  // namespace Classes::Impl::Levels
