// One chunk of a generated level: the chunk template to spawn and the connections of that template through
// which the walker enters and leaves. Stored as {"ChunkPrefab": path, "In": object path, "Out": object path},
// the connections named by their object's path inside the template.
#pragma once

#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/levels/ChunkTemplate.h"

namespace Classes::Impl::Levels {

class ChunkConnection;

class ProceduralChunkPlacement {
public:
    engine::Ref<ChunkConnection> In;   // the entry: a connection of ChunkPrefab's prototype
    engine::Ref<ChunkConnection> Out;  // the exit: a connection of ChunkPrefab's prototype
    ChunkTemplate ChunkPrefab;

    bool operator==(const ProceduralChunkPlacement& other) const {
        return In.get() == other.In.get() && Out.get() == other.Out.get() && ChunkPrefab == other.ChunkPrefab;
    }
};

}  // namespace Classes::Impl::Levels

namespace engine {

template <>
struct FieldCodec<Classes::Impl::Levels::ProceduralChunkPlacement> {
    static constexpr FieldKind Kind = FieldKind::Record;
    static std::string TypeName() {
        return "a chunk placement {\"ChunkPrefab\": path, \"In\": connection path, \"Out\": connection path}";
    }
    static Json Save(const Classes::Impl::Levels::ProceduralChunkPlacement& p, const SaveContext&);
    static void Load(Classes::Impl::Levels::ProceduralChunkPlacement& p, const Json& j, LoadContext& ctx);
    static void Copy(const Classes::Impl::Levels::ProceduralChunkPlacement& s,
                     Classes::Impl::Levels::ProceduralChunkPlacement& d, CloneContext&) {
        d = s;
    }
};

}  // namespace engine
