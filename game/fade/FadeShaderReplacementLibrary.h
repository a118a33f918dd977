// Names, for each opaque shader, a fade-capable replacement that the chunk fade puts on materials whose
// shader is not "Standard" while they fade. One per scene; the pairs are designer-set.
#pragma once

#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/render/Shader.h"
#include "framework/flow/SingletonBehaviour.h"

namespace engine {

// A shader field: the shader's name, or null. An unknown name is an error naming the field.
template <>
struct FieldCodec<const Shader*> {
    static constexpr FieldKind Kind = FieldKind::Asset;
    static std::string TypeName() { return "a shader name or null"; }
    static Json Save(const Shader* const& s, const SaveContext&) {
        return s ? Json(s->name()) : Json(nullptr);
    }
    static void Load(const Shader*& s, const Json& j, LoadContext& ctx);
    static void Copy(const Shader* const& source, const Shader*& target, CloneContext&) { target = source; }
};

}  // namespace engine

namespace Classes::Impl::Fade {

class FadeShaderReplacementLibrary : public Core::SingletonBehaviour<FadeShaderReplacementLibrary> {
public:
    class ShaderReplacement {
    public:
        const engine::Shader* SourceShader = nullptr;
        const engine::Shader* FadeSupportShader = nullptr;

        static void Describe(engine::FieldTable<ShaderReplacement>& t);
    };

    std::vector<ShaderReplacement> Replacements;

    static void Describe(engine::FieldTable<FadeShaderReplacementLibrary>& t);

    // The FadeSupportShader of the first entry whose SourceShader is s; null when none matches.
    const engine::Shader* GetReplacementForShader(const engine::Shader* s) const;
};

}  // namespace Classes::Impl::Fade
