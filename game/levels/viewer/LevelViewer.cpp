#include "game/levels/viewer/LevelViewer.h"

#include "engine/app/sandbox/FollowCamera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/levels/Chunk.h"
#include "game/levels/Level.h"
#include "game/levels/LevelHost.h"
#include "game/levels/viewer/ViewerWalker.h"

namespace Classes::Impl::Levels {

void LevelViewer::Describe(engine::FieldTable<LevelViewer>& t) {
    t.Field("LevelsPrefabs", &LevelViewer::LevelsPrefabs);
    t.Field("ProceduralLevelPrefab", &LevelViewer::ProceduralLevelPrefab);
    t.Field("ProceduralLevels", &LevelViewer::ProceduralLevels);
    t.Field("UseMovableObstacles", &LevelViewer::UseMovableObstacles);
    t.Field("LevelNumber", &LevelViewer::LevelNumber);
    t.Field("Walker", &LevelViewer::Walker);
}

void LevelViewer::Awake() {
    // The first-chunk rule edits the records it plays; this scene plays its own copy of the lists, so the
    // stored content is whole again when the scene is loaded anew.
    if (ProceduralLevels)
        ProceduralLevels.Target = std::make_shared<StoredProceduralLevels>(*ProceduralLevels.Target);
    FillHost();
}

// The hooks capture Refs, so a destroyed viewer or walker simply stops answering.
void LevelViewer::FillHost() {
    LevelHost* host = LevelHost::Instance();
    engine::Ref<LevelViewer> self(this);
    host->CurrentChunk = [self]() -> Chunk* {
        return self && self->Walker ? self->Walker->CurrentChunk() : nullptr;
    };
    host->PlayerPosition = [self]() -> engine::Vector3 {
        return self && self->Walker ? self->Walker->transform()->position() : engine::Vector3::zero();
    };
    host->ResetAndPositionateOn = [self](ChunkConnection* c) {
        if (self && self->Walker) self->Walker->PositionateOn(c);
    };
    host->UpdateFollow = [self](bool) {
        if (!self || !self->Walker) return;
        auto* camera = self->gameObject()->scene()->FindObjectOfType<engine::FollowCamera>();
        if (!camera) return;
        const engine::Vector3 target = self->Walker->transform()->position();
        camera->transform()->setPosition(target + camera->Offset);
        camera->transform()->LookAt(target + camera->LookAhead);
    };
    host->IsGameplay = [] { return true; };
    host->UseMovableObstacles = [self] { return !self || self->UseMovableObstacles; };
    host->SpawnedLevelNumber = [self] { return self ? self->LevelNumber : 0; };
}

Level* LevelViewer::SpawnLevel() {
    engine::Scene& scene = *gameObject()->scene();
    const int count = static_cast<int>(LevelsPrefabs.size());
    if (LevelNumber >= 0 && LevelNumber < count) {
        const auto& prefab = LevelsPrefabs[static_cast<size_t>(LevelNumber)];
        if (!prefab) return nullptr;
        showing = prefab.Path;
        engine::GameObject* go = prefab->Instantiate(scene);
        return go->GetComponent<Level>();
    }
    if (!ProceduralLevelPrefab || !ProceduralLevels) {
        engine::Log::Error("LevelViewer: level " + std::to_string(LevelNumber) +
                           " is a generated one, and there is no procedural level or no stored levels");
        return nullptr;
    }
    auto& list = UseMovableObstacles ? ProceduralLevels->ProceduralLevelsData
                                     : ProceduralLevels->ProceduralLevelsDataNoMovableObstacles;
    if (list.empty()) {
        engine::Log::Error("LevelViewer: the stored list of generated levels is empty");
        return nullptr;
    }
    // The full level number picks the record, as the game controller does.
    const size_t index = StoredProceduralLevels::RecordIndex(LevelNumber, list.size());
    showing =
        std::string(UseMovableObstacles ? "ProceduralLevelsData" : "ProceduralLevelsDataNoMovableObstacles") +
        "[" + std::to_string(index) + "]";
    engine::GameObject* go = ProceduralLevelPrefab->Instantiate(scene);
    Level* level = go->GetComponent<Level>();
    if (level) level->SpawnProceduralChunks(list[index]);
    return level;
}

void LevelViewer::Start() {
    if (!Walker) Walker = gameObject()->scene()->FindObjectOfType<ViewerWalker>();
    Level* level = SpawnLevel();
    if (!level) return;
    currentLevel = level;
    level->transform()->setPosition(engine::Vector3::zero());
    level->PrepareChunksForLaunch();
    level->LaunchLevel();
    engine::Log::Info("LevelViewer: level " + std::to_string(LevelNumber) + " is " + showing + ", " +
                      std::to_string(level->SpawnedChunks.size()) + " chunks");
}

}  // namespace Classes::Impl::Levels

TIPSY_COMPONENT(Classes::Impl::Levels::LevelViewer, {.ExecutionOrder = -50});
