// A stored description of a generated level: its chunks in walking order. The generator writes these; the
// level spawns and joins the chunks a description names.
#pragma once

#include <string>
#include <vector>

#include "engine/core/FieldTable.h"
#include "game/levels/ProceduralChunkPlacement.h"

namespace Classes::Impl::Levels {

class ProceduralLevelData {
public:
    std::vector<ProceduralChunkPlacement> Chunks;

    static void Describe(engine::FieldTable<ProceduralLevelData>& t);

    // The path of the first chunk file this description needs that did not load, or empty when it has all.
    std::string MissingChunk() const;
};

}  // namespace Classes::Impl::Levels
