// The JSON form of materials, for material files (content/materials/*.json) and inline materials in
// templates:
//   {"shader": "Standard", "color": "#E9C46A", "renderQueue": 2000, "floats": {"_Cutoff": 0.5},
//    "ints": {"_ZWrite": 1}, "colors": {"_EmissionColor": "#000000"}, "vectors": {"_Wave": [1, 0, 0, 0]},
//    "textures": {"_MainTex": "White"}, "keywords": ["_ALPHATEST_ON"]}
// A texture is a built-in name ("White", "Disc", "Ring", or an icon: "Star", "Heart", "Check", "Cross", "Gear") or a picture's content path.
#pragma once

#include "engine/core/FieldTable.h"
#include "engine/render/Material.h"

namespace engine {

class MaterialJson {
public:
    // Null (with the errors in ctx) when the description is wrong.
    static MaterialPtr Parse(const Json& j, LoadContext& ctx);
    static Json Save(const Material& m);
};

// A material field: a material file's content path (shared by every user) or an inline description.
template <>
struct FieldCodec<MaterialPtr> {
    static constexpr FieldKind Kind = FieldKind::Asset;
    static std::string TypeName() { return "a material file path, an inline material object or null"; }
    static Json Save(const MaterialPtr& m, const SaveContext&);
    static void Load(MaterialPtr& m, const Json& j, LoadContext& ctx);
    static void Copy(const MaterialPtr& s, MaterialPtr& d, CloneContext&) { d = s; }
};

// A texture field: a built-in texture name ("White", "Disc", "Ring", or an icon: "Star", "Heart", "Check", "Cross", "Gear"), a picture's content path, or null.
template <>
struct FieldCodec<TexturePtr> {
    static constexpr FieldKind Kind = FieldKind::Asset;
    static std::string TypeName() { return "a built-in texture name, a picture's content path or null"; }
    static Json Save(const TexturePtr& t, const SaveContext&);
    static void Load(TexturePtr& t, const Json& j, LoadContext& ctx);
    static void Copy(const TexturePtr& s, TexturePtr& d, CloneContext&) { d = s; }
};

}  // namespace engine
