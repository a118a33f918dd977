// A chunk template named by its content path ("chunks/straight-z.json"): a template whose root carries a
// Chunk. Level descriptions and the generator's library hold these; the prototype is read, never woken.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Asset.h"
#include "engine/core/FieldTable.h"

namespace Classes::Impl::Levels {

class Chunk;

class ChunkTemplate {
public:
    engine::AssetRef<engine::Template> Asset;

    // The template from the content folder; empty (with the reasons in errors) when it is broken or its root
    // has no Chunk. Read from a content file, a chunk that does not load is kept as Missing instead.
    static ChunkTemplate Load(const std::string& path, std::vector<std::string>& errors);

    // The prototype's Chunk, null for an empty reference.
    Levels::Chunk* Chunk() const;
    // Names a chunk file that did not load (its errors were logged when it was first read).
    bool Missing() const { return !Asset.Path.empty() && !Asset.Target; }
    Levels::Chunk* get() const { return Chunk(); }
    Levels::Chunk* operator->() const { return Chunk(); }
    const std::string& Path() const { return Asset.Path; }
    // The template's root object's name.
    std::string Name() const;

    explicit operator bool() const { return Chunk() != nullptr; }
    bool operator==(const ChunkTemplate& other) const { return Asset.Target == other.Asset.Target; }
};

}  // namespace Classes::Impl::Levels

namespace engine {

template <>
struct FieldCodec<Classes::Impl::Levels::ChunkTemplate> {
    static constexpr FieldKind Kind = FieldKind::Asset;
    static std::string TypeName() { return "a chunk template's content path or null"; }
    static Json Save(const Classes::Impl::Levels::ChunkTemplate& t, const SaveContext&) {
        return t.Path().empty() ? Json(nullptr) : Json(t.Path());
    }
    static void Load(Classes::Impl::Levels::ChunkTemplate& t, const Json& j, LoadContext& ctx);
    static void Copy(const Classes::Impl::Levels::ChunkTemplate& s, Classes::Impl::Levels::ChunkTemplate& d,
                     CloneContext&) {
        d = s;
    }
};

}  // namespace engine
