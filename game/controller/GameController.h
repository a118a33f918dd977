// The spine of the game: owns the player's progress (the stored level number), the live level, the coarse
// game state and the A/B-test configuration, and decides the flow: what happens at start-up, which level
// template a level number spawns, how a level is launched (with or without a warm-up behind the loading
// screen), and where the player's events and the screens' buttons lead. It has no per-frame work; every
// timed step is a chain of its collaborators' completion callbacks.
//
// The level, the player and the screens reach it through their hosts (LevelHost, PlayerHost, UIHost), whose
// hooks it fills in when it wakes: they live below it in the layers and never include it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Asset.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "framework/flow/SingletonBehaviour.h"
#include "framework/storage/PersistentInt.h"
#include "game/GameState.h"
#include "game/characters/Player.h"
#include "game/levels/StoredProceduralLevels.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace Classes::Impl::Levels {
class Chunk;
class ChunkConnection;
class Level;
}  // namespace Classes::Impl::Levels

namespace Classes::Impl {

class GameController : public Core::SingletonBehaviour<GameController> {
public:
    using Callback = std::function<void()>;
    using DeathReason = Characters::Player::DeathReason;

    class ABTestConfiguration {
    public:
        bool StopWhenNoInput = false;
        bool RespawnOnFallIntoWater = false;
        bool UseMovableObstacles = false;

        static void Describe(engine::FieldTable<ABTestConfiguration>& t);
        bool operator==(const ABTestConfiguration&) const = default;
    };

    ABTestConfiguration ControlABTest;
    // Its three flags are overwritten from the analytics remote values at every launch.
    ABTestConfiguration TargetABTest;
    int ABTestGroup = 0;  // 0: control, anything else: target (remote "ab_group")
    bool ABTestUseCustomization = false;  // remote "ab_cst_on"
    Core::Storage::PersistentInt CurrentLevelNumberPersistentInt{"CurrentLevel", 0};
    int SpawnedLevelNumber = 0;
    // The hand-made levels in play order; a template whose file did not load stays empty.
    std::vector<engine::OptionalAssetRef<engine::Template>> LevelsPrefabs;
    // Entry k: the index of the hand-made level to play k-th. Served by the remote-configuration service.
    std::vector<int> LevelsPrefabsCustomOrder;
    engine::AssetRef<engine::Template> ProceduralLevelPrefab;  // the empty level generated chunks fill
    // The two stored lists, ProceduralLevelsData and ProceduralLevelsDataNoMovableObstacles, in one file.
    engine::AssetRef<Levels::StoredProceduralLevels> ProceduralLevels;
    bool SpawnFromInitiallySpawnedLevel = false;
    bool RepeatPreMadeLevels = true;
    GameState CurrentState = GameState::MainMenu;

    static void Describe(engine::FieldTable<GameController>& t);

    const ABTestConfiguration& CurrentABTestConfiguration() const {
        return ABTestGroup == 0 ? ControlABTest : TargetABTest;
    }
    int CurrentLevelNumber() { return CurrentLevelNumberPersistentInt.Value(); }
    void CurrentLevelNumber(int value) { CurrentLevelNumberPersistentInt.Value(value); }
    Levels::Level* CurrentLevel() const { return currentLevel.get(); }
    void SetCurrentLevel(Levels::Level* level);
    // The stored lists' records (empty when the file did not load).
    std::vector<Levels::ProceduralLevelData>* ProceduralLevelsData();
    std::vector<Levels::ProceduralLevelData>* ProceduralLevelsDataNoMovableObstacles();

    void Awake() override;
    void Start() override;

    void InitializeLevels();
    void OnStartup();
    // Null, with an error line, when the data allows no level for the current number.
    Levels::Level* SpawnNewLevelInstance();
    void ReorderLevelsPrefabsIfNeeded();
    // Reads the three target flags from the analytics remote values ("True" when a key is unknown); a text
    // that is no boolean word is logged and leaves that flag and the ones after it as they were.
    void RefreshTargetABTest();
    void LaunchLevelInternal(Callback onCompleted, float warmupTime);
    void LaunchLevelFromStartup();
    void LaunchLevelFromUI();
    void LaunchLevelFromStartupWithWarmup(Callback onCompleted);
    void LaunchLevelFromUIWithWarmup(Callback onCompleted);

    void OnMainMenuShowStarted();
    void OnCustomizationShowClick();
    void OnCustomizationExitClick();
    void OnInitialInputReceived();
    void OnPlayerChunkChanged(Levels::Chunk* prevChunk, Levels::Chunk* newChunk);
    void OnPlayerFallIntoWater() {}
    void OnPlayerCollisionWithObstacle(engine::Collider*) {}
    void OnPlayerDeath(DeathReason deathReason, engine::GameObject* deathObject);
    void OnPlayerCompletedLevel(Levels::ChunkConnection* connectionFinishMark);
    void OnFailedRestartClicked();
    void OnCompletedContinueClick();

    // Told of every death (with the chunk the player stood on) and every completion (with the number of the
    // level completed), for a bot's report; empty in the game.
    std::function<void(DeathReason, Levels::Chunk*)> OnDeathObserved;
    std::function<void(int levelNumber)> OnCompletedObserved;

    // Why the last spawn found no level (empty after a spawn that worked).
    const std::string& SpawnProblem() const { return spawnProblem; }

private:
    void RevealMainMenu(bool withZoom);
    void FillHosts();
    void FillLevelHost();
    void FillPlayerHost();
    void FillUIHost();
    // Keeps a custom order only when every index names a hand-made level; logs and drops it otherwise.
    bool CheckCustomOrder(const char* when);
    Levels::Level* SpawnProcedural(int levelNumber);

    engine::Ref<Levels::Level> currentLevel;
    engine::Ref<Levels::Level> initiallySpawnedLevel;
    std::string spawnProblem;
};

}  // namespace Classes::Impl
