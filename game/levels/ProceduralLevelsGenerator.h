// Builds descriptions of generated levels as random walks through a library of chunk templates: each chunk
// after the first enters on the side opposite to the previous exit, and templates are drawn from a pool
// without repetition until the pool runs dry. An authoring operation: Generate rewrites the game controller's
// two stored lists (reached through LevelHost::ProceduralLevels); the game itself only plays the stored
// records.
#pragma once

#include <optional>
#include <vector>

#include "framework/flow/SingletonBehaviour.h"
#include "game/levels/ChunkConnection.h"
#include "game/levels/ChunkTemplate.h"
#include "game/levels/ProceduralLevelData.h"

namespace Classes::Impl::Levels {

class ProceduralLevelsGenerator : public Core::SingletonBehaviour<ProceduralLevelsGenerator> {
public:
    std::vector<ChunkTemplate> ChunksPrefabs;  // the chunk library
    int LevelChunksAmount = 4;                 // chunks per generated level at most

    static void Describe(engine::FieldTable<ProceduralLevelsGenerator>& t);

    // Rewrites both stored lists with up to `amount` records each, in generation order.
    void Generate(int amount);
    // One level, or none when its first chunk has no usable entry and exit.
    std::optional<ProceduralLevelData> GenerateProceduralLevel(int iteration, bool withMovableObstacles);
    // A template of the pool with an entry that accepts an In request on inFilter's sides, taken out of the
    // pool; inConnection is that entry. When nothing fits and resetRepoIfNotFound is set, the pool is
    // refilled once (with every template when withMovableObstacles) and searched again.
    ChunkTemplate SearchForChunkWithFilteredInConnection(ChunkConnectionSideFilter inFilter,
                                                         ChunkConnection*& inConnection,
                                                         bool resetRepoIfNotFound, bool withMovableObstacles);
    // Refills the pool with the library in order, without the templates holding movable obstacles unless
    // withMovable.
    void ResetChunksRepo(bool withMovable);

    const std::vector<ChunkTemplate>& currentChunksRepo() const { return chunksRepo; }

private:
    void RemoveFromRepo(const ChunkTemplate& t);

    std::vector<ChunkTemplate> chunksRepo;
};

}  // namespace Classes::Impl::Levels
