// The live chain of chunks the player walks, from the spawn connection of the first chunk to the finish mark
// on the exit of the last: snaps hand-made chunks together or spawns them from a stored description, launches
// and restarts the player, and keeps only the chunks around him visible as he walks. Owned by the game
// controller.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"

namespace Classes::Impl::Levels {

class Chunk;
class ChunkConnection;
class ProceduralChunkPlacement;
class ProceduralLevelData;

class Level : public engine::Behaviour {
public:
    // Seconds between the end of the warm-up and its completion call.
    static constexpr float WarmupCompletionDelay = 0.3f;

    // The entry of the first chunk; the player starts the level on it. Set in hand-made templates, set when
    // spawned for procedural levels.
    engine::Ref<ChunkConnection> PlayerSpawnAnchor;
    float ChunkYPosition = 9.9f;                    // world height every chunk of this level rests at
    bool IsPreMadeLevel = false;                    // the chunks were placed in the template
    std::vector<engine::Ref<Chunk>> SpawnedChunks;  // in walking order
    // Chunks the player died on, each once, in order of first death (the game controller appends them).
    std::vector<int> FailedChunksIndexes;
    // The furthest chunk entered since the last launch or restart, or the restart chunk.
    int CurrentActiveChunkIndex = 0;

    static void Describe(engine::FieldTable<Level>& t);

    // Index in SpawnedChunks, or -1.
    int GetChunkIndex(const Chunk* c) const;
    // Builds the chain from a stored description; drops a first placement that holds a movable obstacle from
    // the description itself.
    void SpawnProceduralChunks(ProceduralLevelData& proceduralLevelData);
    // Spawns one chunk and joins it to prevChunk (the instance of prevPlacement), or places it at the level's
    // origin when there is no previous chunk.
    Chunk* SpawnProceduralChunk(const ProceduralChunkPlacement& chunkPlacement,
                                const ProceduralChunkPlacement* prevChunkPlacement, Chunk* prevChunkInstance);
    void InitializeChunks();
    void PreparePreMadeChunks();
    void PrepareChunksForLaunch();
    // Shows every chunk for warmupTime seconds (behind the loading screen), then only the first two, then
    // after a further 0.3 seconds calls onCompleted.
    void PrepareChunksForLaunchWithWarmup(std::function<void()> onCompleted, float warmupTime);
    void LaunchLevel();
    void RestartForCurrentChunk();
    void LaunchLevelInternal(int startChunk, bool restoreChunks);
    // The player's current chunk changed: advance the index and the window of visible chunks.
    void OnPlayerChunkChanged();

    void Awake() override;

private:
    void ShowOnlyFirstTwoChunks();
    void PlaceFinishMark();
    void SetChunkActive(int index, bool active);
};

}  // namespace Classes::Impl::Levels
