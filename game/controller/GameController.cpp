/*
 * Turns the player's level number into a live level. Awake prepares the data: it copies the stored
 * lists, joins the remote configuration, checks the custom order and switches off a level placed
 * in the scene; Start then sets the opening sequence going. A launch refreshes the target flags,
 * destroys the old level, spawns a hand-made or generated one and starts it, at once or after a
 * warm-up. A failed spawn leaves its reason in spawnProblem and no current level, and the launch
 * ends there.
 */
#include "game/controller/GameController.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "framework/config/RemoteValueText.h"
#include "framework/config/XConfig.h"
#include "framework/config/XVarAttribute.h"
#include "game/levels/Level.h"

namespace Classes::Impl {

using Core::Config::XVar;
using Core::Config::XVarAttribute;
using Core::Config::XVarRemoteProviderType;

void GameController::ABTestConfiguration::Describe(engine::FieldTable<ABTestConfiguration>& t) {
    t.Field("StopWhenNoInput", &ABTestConfiguration::StopWhenNoInput);
    t.Field("RespawnOnFallIntoWater", &ABTestConfiguration::RespawnOnFallIntoWater);
    t.Field("UseMovableObstacles", &ABTestConfiguration::UseMovableObstacles);
}

void GameController::Describe(engine::FieldTable<GameController>& t) {
    t.Field("ControlABTest", &GameController::ControlABTest);
    t.Field("TargetABTest", &GameController::TargetABTest);
    // The XVar wrapper ties a field to a remote key, so the value set in the scene is the local
    // one.
    XVar(t.Field("ABTestGroup", &GameController::ABTestGroup), XVarAttribute("ab_group"));
    XVar(t.Field("ABTestUseCustomization", &GameController::ABTestUseCustomization), XVarAttribute("ab_cst_on"));
    t.Field("SpawnedLevelNumber", &GameController::SpawnedLevelNumber);
    t.Field("LevelsPrefabs", &GameController::LevelsPrefabs);
    XVar(t.Field("LevelsPrefabsCustomOrder", &GameController::LevelsPrefabsCustomOrder),
         XVarAttribute(true, false, "", "").WithRemoteProviderType(XVarRemoteProviderType::Service));
    t.Field("ProceduralLevelPrefab", &GameController::ProceduralLevelPrefab);
    t.Field("ProceduralLevels", &GameController::ProceduralLevels);
    t.Field("SpawnFromInitiallySpawnedLevel", &GameController::SpawnFromInitiallySpawnedLevel);
    t.Field("RepeatPreMadeLevels", &GameController::RepeatPreMadeLevels);
    t.Field("CurrentState", &GameController::CurrentState);
}

// Swaps the reference only; the level held before is not destroyed here.
void GameController::SetCurrentLevel(Levels::Level* level) {
    currentLevel = level;
}

// The pointer leads into the copy made in Awake, so changes made through it last as long as this
// controller's copy and do not reach the loaded asset.
std::vector<Levels::ProceduralLevelData>* GameController::ProceduralLevelsData() {
    return ProceduralLevels ? &ProceduralLevels->ProceduralLevelsData : nullptr;
}

std::vector<Levels::ProceduralLevelData>* GameController::ProceduralLevelsDataNoMovableObstacles() {
    return ProceduralLevels ? &ProceduralLevels->ProceduralLevelsDataNoMovableObstacles : nullptr;
}

void GameController::Awake() {
    // The first-chunk rule edits the records it plays: this scene plays its own copy of the stored lists.
    if (ProceduralLevels)
        ProceduralLevels.Target = std::make_shared<Levels::StoredProceduralLevels>(*ProceduralLevels.Target);
    FillHosts();
    // LevelsPrefabsCustomOrder is one of the remote fields, so it is checked after the
    // registration.
    Core::Config::XConfig::Instance()->AddRemoteVarContainer(this);
    CheckCustomOrder("from the remote configuration");
    InitializeLevels();
}

void GameController::Start() {
    // The sequence uses the screens and the camera, so it waits for Start, when Awake has already
    // prepared the levels.
    OnStartup();
}

void GameController::InitializeLevels() {
    engine::Scene* scene = gameObject()->scene();
    Levels::Level* placed = scene ? scene->FindObjectOfType<Levels::Level>() : nullptr;
    if (!placed) return;
    initiallySpawnedLevel = placed;
    // The placed level serves as an original to copy and must not run beside the spawned one.
    placed->gameObject()->SetActive(false);
}

// Valid indices run from 0 to count - 1. Repeated entries and lists shorter than the level list
// pass, and so does an empty one. A single bad entry drops the whole order: with 3 levels, [2, 0,
// 3] fails at entry 2.
bool GameController::CheckCustomOrder(const char* when) {
    const int count = static_cast<int>(LevelsPrefabs.size());
    for (size_t k = 0; k < LevelsPrefabsCustomOrder.size(); ++k) {
        const int index = LevelsPrefabsCustomOrder[k];
        if (index >= 0 && index < count) continue;
        std::string order;
        // The text is put together before the clear below, so the log still shows the rejected
        // order.
        for (int i : LevelsPrefabsCustomOrder) order += (order.empty() ? "" : ", ") + std::to_string(i);
        engine::Log::Error("GameController: LevelsPrefabsCustomOrder [" + order + "] " + when + ": entry " +
                           std::to_string(k) + " is " + std::to_string(index) + ", but there are " +
                           std::to_string(count) + " hand-made levels; the order is ignored");
        LevelsPrefabsCustomOrder.clear();
        return false;
    }
    return true;
}

void GameController::ReorderLevelsPrefabsIfNeeded() {
    if (LevelsPrefabsCustomOrder.empty() || !CheckCustomOrder("at the rebuild of the level order")) return;
    std::vector<engine::OptionalAssetRef<engine::Template>> reordered;
    reordered.reserve(LevelsPrefabsCustomOrder.size());
    for (int index : LevelsPrefabsCustomOrder) reordered.push_back(LevelsPrefabs[static_cast<size_t>(index)]);
    LevelsPrefabs = std::move(reordered);
}

Levels::Level* GameController::SpawnNewLevelInstance() {
    spawnProblem.clear();
    ReorderLevelsPrefabsIfNeeded();
    engine::Scene& scene = *gameObject()->scene();
    const engine::GameObject* original = nullptr;
    if (initiallySpawnedLevel && SpawnFromInitiallySpawnedLevel) {
        original = initiallySpawnedLevel->gameObject();
    } else {
        const int number = CurrentLevelNumber();
        // Signed and wide, so that a negative level number stays negative in the range test
        // instead of turning into a huge index.
        long long n = number;
        // With 5 hand-made levels, number 7 plays index 2. Generated levels are therefore reached
        // only when repeating is off or there are no hand-made levels.
        if (RepeatPreMadeLevels && !LevelsPrefabs.empty())
            n = static_cast<long long>(engine::Mathf::RepeatIndex(number, LevelsPrefabs.size()));
        // The full level number is handed on, not its distance past the last hand-made level.
        if (n < 0 || n >= static_cast<long long>(LevelsPrefabs.size())) return SpawnProcedural(number);
        const auto& prefab = LevelsPrefabs[static_cast<size_t>(n)];
        if (!prefab) {
            spawnProblem = "level " + std::to_string(number) + " plays LevelsPrefabs[" + std::to_string(n) +
                           "] (" + (prefab.Path.empty() ? "none" : prefab.Path) + "), which did not load";
            engine::Log::Error("GameController: " + spawnProblem);
            return nullptr;
        }
        original = prefab->Root();
    }
    engine::GameObject* go = scene.Instantiate(original);
    // A copy of the placed level comes from an original that InitializeLevels switched off, so it
    // is switched on here.
    go->SetActive(true);
    auto* level = go->GetComponent<Levels::Level>();
    if (!level) {
        spawnProblem = "the level template " + original->name() + " has no Level";
        engine::Log::Error("GameController: " + spawnProblem);
        // The copy is of no use without a Level and would otherwise stay in the scene; the caller
        // gets null.
        scene.Destroy(go);
    }
    return level;
}

Levels::Level* GameController::SpawnProcedural(int levelNumber) {
    // The A/B group decides which stored list is played, which is why a launch refreshes the
    // target flags before it spawns.
    auto* list = CurrentABTestConfiguration().UseMovableObstacles ? ProceduralLevelsData()
                                                                  : ProceduralLevelsDataNoMovableObstacles();
    if (!ProceduralLevelPrefab || !list || list->empty()) {
        spawnProblem = "level " + std::to_string(levelNumber) +
                       " is a generated one, and there is no procedural level template or no stored record";
        engine::Log::Error("GameController: " + spawnProblem);
        return nullptr;
    }
    // Numbers past the end start the list again: with 4 records, level 7 plays record 3. The
    // reference is deliberate, since filling the level may edit the record in this scene's copy.
    auto& data = (*list)[engine::Mathf::RepeatIndex(levelNumber, list->size())];
    // Checked before anything is instantiated, so a missing chunk leaves no half-built level
    // behind.
    if (const std::string missing = data.MissingChunk(); !missing.empty()) {
        spawnProblem = "level " + std::to_string(levelNumber) + " needs " + missing + ", which did not load";
        engine::Log::Error("GameController: " + spawnProblem);
        return nullptr;
    }
    engine::GameObject* go = ProceduralLevelPrefab->Instantiate(*gameObject()->scene());
    go->SetActive(true);
    auto* level = go->GetComponent<Levels::Level>();
    if (!level) {
        spawnProblem = "the procedural level template has no Level";
        engine::Log::Error("GameController: " + spawnProblem);
        gameObject()->scene()->Destroy(go);
        return nullptr;
    }
    level->SpawnProceduralChunks(data);
    return level;
}

// Touches the target group's flags only. Without a provider they stay as set in the scene.
void GameController::RefreshTargetABTest() {
    auto& provider = Core::Config::XConfig::Instance()->AnalyticsProvider();
    if (!provider) return;
    const std::pair<const char*, bool ABTestConfiguration::*> flags[] = {
        {"ab_usemvobs", &ABTestConfiguration::UseMovableObstacles},
        {"ab_canstop", &ABTestConfiguration::StopWhenNoInput},
        {"ab_wateresp", &ABTestConfiguration::RespawnOnFallIntoWater}};
    // The order of the table matters on a bad text: if "ab_canstop" reads "maybe",
    // UseMovableObstacles already has its new value, while the other two keep their old ones.
    for (auto& [key, flag] : flags) {
        const std::string text = provider->GetString(key, "True");
        const auto value = Core::Config::RemoteValueText::ParseBool(text);
        if (!value) {
            engine::Log::Error(std::string("GameController: remote value of \"") + key + "\" is \"" + text +
                               "\", not true or false; it and the flags after it keep their values");
            return;
        }
        TargetABTest.*flag = *value;
    }
}

// onCompleted runs after the level has been launched: before this method returns without a
// warm-up, later with one. It may be empty.
void GameController::LaunchLevelInternal(Callback onCompleted, float warmupTime) {
    RefreshTargetABTest();
    if (currentLevel) gameObject()->scene()->Destroy(currentLevel->gameObject());
    currentLevel = SpawnNewLevelInstance();
    if (!currentLevel) {
        engine::Log::Error("GameController: no level to launch; the game stops here");
        // onCompleted is not called here, so whatever the caller chained to it, such as showing
        // the main menu, does not happen.
        return;
    }
    currentLevel->gameObject()->SetActive(true);
    currentLevel->transform()->setPosition(engine::Vector3::zero());
    // Records which number this level was spawned for; the stored number moves on at completion
    // while the level is still there.
    SpawnedLevelNumber = CurrentLevelNumber();
    if (warmupTime > 0) {
        currentLevel->PrepareChunksForLaunchWithWarmup(
            [self = engine::Ref<GameController>(this), onCompleted] {
                // The warm-up ends some time later, when the controller or its level may be gone.
                if (!self || !self->currentLevel) return;
                self->currentLevel->LaunchLevel();
                if (onCompleted) onCompleted();
            },
            warmupTime);
        return;
    }
    // The chunks are prepared before the launch, the same order the warm-up path keeps.
    currentLevel->PrepareChunksForLaunch();
    currentLevel->LaunchLevel();
    if (onCompleted) onCompleted();
}

void GameController::LaunchLevelFromStartup() {
    LaunchLevelInternal({}, 0);
}

void GameController::LaunchLevelFromUI() {
    LaunchLevelInternal({}, 0);
}

}  // namespace Classes::Impl

TIPSY_COMPONENT(Classes::Impl::GameController, {.ExecutionOrder = -60});
