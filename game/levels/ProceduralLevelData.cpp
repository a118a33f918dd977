/*
 * Exposes the chunk list to the field table and finds the first placement, in walking order, whose
 * template reports itself missing.
 */
#include "game/levels/ProceduralLevelData.h"

namespace Classes::Impl::Levels {

void ProceduralLevelData::Describe(engine::FieldTable<ProceduralLevelData>& t) {
    t.Field("Chunks", &ProceduralLevelData::Chunks);
}

std::string ProceduralLevelData::MissingChunk() const {
    for (const ProceduralChunkPlacement& p : Chunks)
        if (p.ChunkPrefab.Missing()) return p.ChunkPrefab.Path();
    return {};
}

}  // namespace Classes::Impl::Levels
