#include "game/levels/ChunkTemplate.h"

#include "engine/core/GameObject.h"
#include "game/levels/Chunk.h"

namespace Classes::Impl::Levels {

ChunkTemplate ChunkTemplate::Load(const std::string& path, std::vector<std::string>& errors) {
    ChunkTemplate t;
    size_t before = errors.size();
    t.Asset.Path = path;
    t.Asset.Target = engine::AssetDatabase::Load<engine::Template>(path, &errors);
    if (!t.Asset.Target) {
        if (errors.size() == before) errors.push_back(path + ": cannot load the template");
        return {};
    }
    if (!t.Chunk()) {
        errors.push_back(path + ": the template's root has no Chunk");
        return {};
    }
    return t;
}

Chunk* ChunkTemplate::Chunk() const {
    const engine::GameObject* root = Asset.Target ? Asset.Target->Root() : nullptr;
    return root ? root->GetComponent<Levels::Chunk>() : nullptr;
}

std::string ChunkTemplate::Name() const {
    const engine::GameObject* root = Asset.Target ? Asset.Target->Root() : nullptr;
    return root ? root->name() : std::string();
}

}  // namespace Classes::Impl::Levels

namespace engine {

void FieldCodec<Classes::Impl::Levels::ChunkTemplate>::Load(Classes::Impl::Levels::ChunkTemplate& t,
                                                            const Json& j, LoadContext& ctx) {
    t = {};
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.Expected(TypeName(), j);
    // A chunk file that does not load leaves the reference empty with its path: the levels and the library
    // that need it leave it out, and everything else goes on.
    t.Asset.Path = j.get<std::string>();
    t.Asset.Target = AssetDatabase::LoadOptional<Template>(t.Asset.Path, ctx);
    if (t.Asset.Target && !t.Chunk()) {
        ctx.Error(t.Asset.Path + ": the template's root has no Chunk");
        t = {};
    }
}

}  // namespace engine
