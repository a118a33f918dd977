/*
 * Builds a chain of chunks, prepares it for launch and then moves a window of active chunks along
 * it as the player walks. Awake collects the chunks placed under the level; a procedural level
 * gets its chain from SpawnProceduralChunks instead. One of the two prepare methods has to run
 * before a launch, because hand-made chunks are joined and the finish mark is placed there.
 * SpawnedChunks holds the walking order, and CurrentActiveChunkIndex is the place in it from which
 * a restart begins.
 */
#include "game/levels/Level.h"

#include <limits>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "framework/flow/GameScheduler.h"
#include "game/levels/Chunk.h"
#include "game/levels/ChunkConnection.h"
#include "game/levels/LevelHost.h"
#include "game/levels/ProceduralLevelData.h"

namespace Classes::Impl::Levels {

using engine::Vector3;

void Level::Describe(engine::FieldTable<Level>& t) {
    t.Field("PlayerSpawnAnchor", &Level::PlayerSpawnAnchor);
    t.Field("ChunkYPosition", &Level::ChunkYPosition);
}

int Level::GetChunkIndex(const Chunk* c) const {
    if (!c) return -1;
    for (size_t i = 0; i < SpawnedChunks.size(); ++i)
        if (SpawnedChunks[i].get() == c) return static_cast<int>(i);
    return -1;
}

// ---- building the chain ----

void Level::InitializeChunks() {
    SpawnedChunks.clear();
    // The order in which the children are found becomes the walking order, so the template's
    // hierarchy decides which chunk follows which.
    for (Chunk* c : gameObject()->GetComponentsInChildren<Chunk>()) SpawnedChunks.emplace_back(c);
    if (!LevelHost::CallUseMovableObstacles()) {
        // Removed before any joining, so the neighbours of a dropped chunk become adjacent and are
        // later joined to each other. If every chunk goes, the level does not count as pre-made.
        std::erase_if(SpawnedChunks, [](const engine::Ref<Chunk>& c) {
            if (!c || !c->HasInteractiveObstacle()) return false;
            c->gameObject()->scene()->Destroy(c->gameObject());
            return true;
        });
    }
    IsPreMadeLevel = !SpawnedChunks.empty();
}

void Level::SpawnProceduralChunks(ProceduralLevelData& proceduralLevelData) {
    if (!SpawnedChunks.empty()) {
        engine::Log::Warning("SpawnChunksFromPrefabs: chunk already have spawned chunks");
        for (const engine::Ref<Chunk>& c : SpawnedChunks)
            if (c) c->gameObject()->scene()->Destroy(c->gameObject());
    }
    SpawnedChunks = {};
    IsPreMadeLevel = false;

    std::vector<ProceduralChunkPlacement>& placements = proceduralLevelData.Chunks;
    // The description belongs to the game controller's stored list, so the first chunk stays dropped for as
    // long as the scene lives: a level never starts on a movable obstacle.
    if (!placements.empty() && placements.front().ChunkPrefab &&
        placements.front().ChunkPrefab->HasInteractiveObstacle())
        placements.erase(placements.begin());
    if (placements.empty()) {
        engine::Log::Error("Level: \"" + gameObject()->name() +
                           "\" got a procedural description without chunks");
        return;
    }

    // With no previous chunk this one goes to the level's origin. If it cannot spawn, the chain
    // stays empty.
    Chunk* first = SpawnProceduralChunk(placements[0], nullptr, nullptr);
    if (!first) return;
    const ProceduralChunkPlacement& p0 = placements[0];
    // The placement's In is a connection of the prefab, not of the spawned copy. Its index in the
    // prefab finds the matching connection in the instance.
    PlayerSpawnAnchor = first->GetConnectionByIndex(p0.ChunkPrefab->GetConnectionIndex(p0.In.get()));
    // Set here because the first chunk is not joined to anything. In a level of one chunk,
    // PlaceFinishMark needs it to keep the mark off the spawn connection.
    first->ActiveInputConnection = PlayerSpawnAnchor;
    // A placement that cannot spawn is logged and left out; the next one joins the last chunk spawned.
    const ProceduralChunkPlacement* previousPlacement = &p0;
    Chunk* previous = first;
    for (size_t i = 1; i < placements.size(); ++i) {
        Chunk* chunk = SpawnProceduralChunk(placements[i], previousPlacement, previous);
        // Both previous pointers stay behind together: if placement 1 fails, placement 2 is joined
        // to the chunk of placement 0 through the exit which placement 0 names.
        if (!chunk) continue;
        previousPlacement = &placements[i];
        previous = chunk;
    }
}

Chunk* Level::SpawnProceduralChunk(const ProceduralChunkPlacement& chunkPlacement,
                                   const ProceduralChunkPlacement* prevChunkPlacement,
                                   Chunk* prevChunkInstance) {
    const Chunk* prefab = chunkPlacement.ChunkPrefab.get();
    if (!prefab) {
        engine::Log::Error("Level: \"" + gameObject()->name() +
                           "\" got a chunk placement without a chunk template");
        return nullptr;
    }
    engine::GameObject* instance = gameObject()->scene()->Instantiate(prefab->gameObject());
    instance->transform()->SetParent(transform(), true);
    Chunk* chunk = instance->GetComponent<Chunk>();

    if (!prevChunkPlacement || !prevChunkInstance || !prevChunkPlacement->ChunkPrefab) {
        // Only x and z come from the level object; the height is ChunkYPosition here as in a join.
        const Vector3 origin = transform()->position();
        chunk->Positionate(Vector3(origin.x, ChunkYPosition, origin.z));
    } else {
        const Chunk* prevPrefab = prevChunkPlacement->ChunkPrefab.get();
        // The index is taken from the previous prefab and used on the previous instance, so both
        // arguments must belong to the same placement.
        ChunkConnection* cOut = prevChunkInstance->GetConnectionByIndex(
            prevPrefab->GetConnectionIndex(prevChunkPlacement->Out.get()));
        ChunkConnection* cIn =
            chunk->GetConnectionByIndex(prefab->GetConnectionIndex(chunkPlacement.In.get()));
        chunk->Positionate(cOut, cIn, ChunkYPosition);
    }
    // Also after a join that did not validate: the chain keeps its length.
    SpawnedChunks.emplace_back(chunk);
    return chunk;
}

// Works from the front, so each chunk is joined to a predecessor that has already been moved.
// Which connections meet is judged by where they stand at that moment, so the rough placement in
// the template matters.
void Level::PreparePreMadeChunks() {
    if (SpawnedChunks.empty() || !SpawnedChunks[0]) return;
    SpawnedChunks[0]->Positionate(PlayerSpawnAnchor.get());
    for (size_t i = 1; i < SpawnedChunks.size(); ++i) {
        Chunk* a = SpawnedChunks[i - 1].get();
        Chunk* b = SpawnedChunks[i].get();
        if (!a || !b) continue;
        ChunkConnection* bestOut = nullptr;
        ChunkConnection* bestIn = nullptr;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (const engine::Ref<ChunkConnection>& cIn : b->Connections) {
            for (const engine::Ref<ChunkConnection>& cOut : a->Connections) {
                if (!ChunkConnection::ValidateChunksConnection(cOut.get(), cIn.get(), false)) continue;
                const float d = (cOut->transform()->position() - cIn->transform()->position()).sqrMagnitude();
                // Squared distances are enough for comparing. Of valid pairs at 4, 1 and 1 the
                // second is kept, since a tie leaves the earlier pair in place.
                if (d >= bestDistance) continue;
                bestDistance = d;
                bestOut = cOut.get();
                bestIn = cIn.get();
            }
        }
        // Without a valid pair the chunk is not moved.
        if (bestOut) b->Positionate(bestOut, bestIn, ChunkYPosition);
    }
}

// ---- preparing and launching ----

void Level::SetChunkActive(int index, bool active) {
    if (index < 0 || index >= static_cast<int>(SpawnedChunks.size())) return;
    if (Chunk* c = SpawnedChunks[static_cast<size_t>(index)].get()) c->gameObject()->SetActive(active);
}

void Level::ShowOnlyFirstTwoChunks() {
    for (int i = 0; i < static_cast<int>(SpawnedChunks.size()); ++i) SetChunkActive(i, i < 2);
}

// Marks the first connection of the last chunk that is not its entry. It has to run after the
// chain is joined, when the entry is settled.
void Level::PlaceFinishMark() {
    if (SpawnedChunks.empty() || !SpawnedChunks.back()) return;
    Chunk* last = SpawnedChunks.back().get();
    for (const engine::Ref<ChunkConnection>& c : last->Connections) {
        if (!c || c == last->ActiveInputConnection) continue;
        last->SetFinishMarkConnection(c.get());
        return;
    }
}

void Level::PrepareChunksForLaunch() {
    if (IsPreMadeLevel) PreparePreMadeChunks();
    ShowOnlyFirstTwoChunks();
    PlaceFinishMark();
}

// The wait has two parts: with a warmupTime of 2, the window shrinks to two chunks after 2 seconds
// and onCompleted follows at 2.3.
void Level::PrepareChunksForLaunchWithWarmup(std::function<void()> onCompleted, float warmupTime) {
    if (IsPreMadeLevel) PreparePreMadeChunks();
    // Every chunk is set up and drawn once while the loading screen still covers the view.
    for (int i = 0; i < static_cast<int>(SpawnedChunks.size()); ++i) SetChunkActive(i, true);
    PlaceFinishMark();
    Core::GameScheduler::Schedule(warmupTime,
                                  [self = engine::Ref<Level>(this), onCompleted = std::move(onCompleted)] {
                                      // If the level is gone by the end of the warm-up,
                                      // onCompleted is not called. The second wait no longer
                                      // depends on the level.
                                      if (!self) return;
                                      self->ShowOnlyFirstTwoChunks();
                                      Core::GameScheduler::Schedule(WarmupCompletionDelay, [onCompleted] {
                                          if (onCompleted) onCompleted();
                                      });
                                  });
}

void Level::LaunchLevel() {
    LaunchLevelInternal(0, false);
}

void Level::RestartForCurrentChunk() {
    LaunchLevelInternal(CurrentActiveChunkIndex, true);
}

void Level::LaunchLevelInternal(int startChunk, bool restoreChunks) {
    const int count = static_cast<int>(SpawnedChunks.size());
    // Also catches an empty chain, for which even chunk 0 is out of range.
    if (startChunk < 0 || startChunk >= count) {
        engine::Log::Error("Level: \"" + gameObject()->name() + "\" cannot launch at chunk " +
                           std::to_string(startChunk) + " of " + std::to_string(count));
        return;
    }
    CurrentActiveChunkIndex = startChunk;
    // Chunk 0 has no join behind it, so the player starts on the spawn anchor; a later chunk is
    // entered again through the connection by which it was joined.
    ChunkConnection* start =
        startChunk == 0 ? PlayerSpawnAnchor.get()
                        : SpawnedChunks[static_cast<size_t>(startChunk)]->ActiveInputConnection.get();
    // Has to come before the window is reset below, while activeSelf still tells which chunks were
    // on view.
    if (restoreChunks) {
        // The chunks the player could see when he died.
        for (const engine::Ref<Chunk>& c : SpawnedChunks)
            if (c && c->gameObject()->activeSelf()) c->RestoreChunk();
    }
    for (int i = 0; i < startChunk; ++i) SetChunkActive(i, false);
    // Starting at chunk 3 of 6, chunks 0 to 2 are switched off above, 3 and 4 are switched on and
    // appear, and 5 is switched off.
    for (int i = startChunk; i < count; ++i) {
        const bool shown = i < startChunk + 2;
        SetChunkActive(i, shown);
        if (Chunk* c = SpawnedChunks[static_cast<size_t>(i)].get(); shown && c) c->Appear(true, nullptr);
    }
    // The host is called last, when the starting chunk is already active.
    LevelHost::CallResetSober();
    LevelHost::CallResetAndPositionateOn(start);
    LevelHost::CallUpdateFollow(true);
}

// ---- following the player ----

void Level::OnPlayerChunkChanged() {
    Chunk* current = LevelHost::CallCurrentChunk();
    if (!current || !LevelHost::CallIsGameplay()) return;
    const int i = GetChunkIndex(current);
    if (i < 0) return;
    // Walking back does not lower the index: after entering chunk 3 and returning to 2, a restart
    // still begins at 3.
    if (i > CurrentActiveChunkIndex) CurrentActiveChunkIndex = i;
    current->ForEachEventReceiver([](IChunkEventReceiver& r) { r.OnPlayerEnter(); });

    if (i != 0) {
        Chunk* previous = SpawnedChunks[static_cast<size_t>(i - 1)].get();
        // A chunk already on its way out is left alone, so repeated chunk changes do not start its
        // disappearance or the haptic again.
        if (previous && previous->gameObject()->activeSelf() && !previous->IsDissapearing) {
            LevelHost::CallSuccessHaptic();
            // The chunk stays active until its disappearance has finished. The Ref covers a chunk
            // destroyed in the meantime.
            previous->Dissapear(false, [p = engine::Ref<Chunk>(previous)] {
                if (p) p->gameObject()->SetActive(false);
            });
        }
    }
    if (i + 1 >= static_cast<int>(SpawnedChunks.size())) return;
    Chunk* next = SpawnedChunks[static_cast<size_t>(i + 1)].get();
    // An active chunk does not appear a second time. After a launch at chunk 0, chunk 1 is already
    // shown, so entering chunk 0 stops here; entering chunk 1 brings in chunk 2.
    if (!next || next->gameObject()->activeSelf()) return;
    next->gameObject()->SetActive(true);
    next->Appear(false, [] {});
}

void Level::Awake() {
    InitializeChunks();
}

}  // namespace Classes::Impl::Levels

TIPSY_COMPONENT(Classes::Impl::Levels::Level);
