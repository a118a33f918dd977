/*
 * Converts a chunk placement to and from JSON, turning its two connection references into object
 * paths relative to the root of the chunk template. Loading works in a fixed order: keys are
 * checked, the template is loaded, and then both connections are looked up inside that template's
 * prototype. Problems go to the load context under the key where they occurred.
 */
#include "game/levels/ProceduralChunkPlacement.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "game/levels/Chunk.h"
#include "game/levels/ChunkConnection.h"

namespace engine {

namespace {

using Classes::Impl::Levels::ChunkConnection;
using Classes::Impl::Levels::ProceduralChunkPlacement;

// Gives null when the template, its root or the connection is absent, or when the path comes out
// empty. LoadConnection accepts only strings, so such a null is reported when the record is read
// back.
Json ConnectionPath(const ProceduralChunkPlacement& p, const ChunkConnection* c) {
    const GameObject* root = p.ChunkPrefab.Asset.Target ? p.ChunkPrefab.Asset.Target->Root() : nullptr;
    if (!root || !c) return nullptr;
    std::string path = detail::PathFrom(root, c->gameObject());
    return path.empty() ? Json(nullptr) : Json(path);
}

// Dereferences the template's target without testing it, so Load calls this only once
// p.ChunkPrefab has tested true. On a problem, out stays empty and the error carries key.
void LoadConnection(Ref<ChunkConnection>& out, const ProceduralChunkPlacement& p, const Json& j,
                    const char* key, LoadContext& ctx) {
    PathScope scope(ctx, key);
    out.reset();
    if (!j.is_string()) return ctx.Expected("the path of a connection inside the chunk template", j);
    const GameObject* root = p.ChunkPrefab.Asset.Target->Root();
    std::string path = j.get<std::string>();
    Transform* t = root->transform()->Find(path);
    ChunkConnection* c = t ? t->gameObject()->GetComponent<ChunkConnection>() : nullptr;
    if (!c) return ctx.Error("no ChunkConnection at \"" + path + "\" in " + p.ChunkPrefab.Path());
    out = Ref<ChunkConnection>(c);
}

}  // namespace

Json FieldCodec<ProceduralChunkPlacement>::Save(const ProceduralChunkPlacement& p, const SaveContext& ctx) {
    Json out = Json::object();
    out["ChunkPrefab"] = FieldCodec<Classes::Impl::Levels::ChunkTemplate>::Save(p.ChunkPrefab, ctx);
    out["In"] = ConnectionPath(p, p.In.get());
    out["Out"] = ConnectionPath(p, p.Out.get());
    return out;
}

void FieldCodec<ProceduralChunkPlacement>::Load(ProceduralChunkPlacement& p, const Json& j,
                                                LoadContext& ctx) {
    // Clearing first means a load that stops early leaves no values of an earlier placement
    // behind.
    p = {};
    if (!j.is_object()) return ctx.Expected(TypeName(), j);
    for (auto& [key, value] : j.items()) {
        // An unknown key is reported but does not stop the load, so one pass can list several
        // mistakes.
        if (key != "ChunkPrefab" && key != "In" && key != "Out") {
            PathScope scope(ctx, key);
            ctx.Error("unknown key of a chunk placement (expected ChunkPrefab, In, Out)");
        }
    }
    if (!j.contains("ChunkPrefab")) return ctx.Error("a chunk placement needs \"ChunkPrefab\"");
    {
        PathScope scope(ctx, "ChunkPrefab");
        if (j["ChunkPrefab"].is_null())
            return ctx.Error("a chunk placement needs a chunk template, not null");
        FieldCodec<Classes::Impl::Levels::ChunkTemplate>::Load(p.ChunkPrefab, j["ChunkPrefab"], ctx);
    }
    if (!p.ChunkPrefab) return;
    // A missing key is passed on as null, which LoadConnection reports as not being a path;
    // neither connection is optional.
    LoadConnection(p.In, p, j.contains("In") ? j["In"] : Json(nullptr), "In", ctx);
    LoadConnection(p.Out, p, j.contains("Out") ? j["Out"] : Json(nullptr), "Out", ctx);
}

}  // namespace engine
