/*
 * Turns shader names in scene data into shader pointers, and finds the fade replacement by walking
 * the designer's list in order.
 */
#include "game/fade/FadeShaderReplacementLibrary.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void FieldCodec<const Shader*>::Load(const Shader*& s, const Json& j, LoadContext& ctx) {
    // Cleared first, so a null, a wrong type or an unknown name leaves no earlier shader behind.
    s = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.Expected(TypeName(), j);
    s = Shader::Find(j.get<std::string>());
    if (!s) ctx.Error("no shader named \"" + j.get<std::string>() + "\"");
}

}  // namespace engine

namespace Classes::Impl::Fade {

void FadeShaderReplacementLibrary::ShaderReplacement::Describe(engine::FieldTable<ShaderReplacement>& t) {
    t.Field("SourceShader", &ShaderReplacement::SourceShader);
    t.Field("FadeSupportShader", &ShaderReplacement::FadeSupportShader);
}

void FadeShaderReplacementLibrary::Describe(engine::FieldTable<FadeShaderReplacementLibrary>& t) {
    t.Field("Replacements", &FadeShaderReplacementLibrary::Replacements);
}

// Shaders are compared by pointer, not by name. A matching entry may itself hold a null
// FadeSupportShader, so callers must expect null even for a listed shader.
const engine::Shader* FadeShaderReplacementLibrary::GetReplacementForShader(const engine::Shader* s) const {
    for (const ShaderReplacement& r : Replacements)
        if (r.SourceShader == s) return r.FadeSupportShader;
    return nullptr;
}

}  // namespace Classes::Impl::Fade

TIPSY_COMPONENT(Classes::Impl::Fade::FadeShaderReplacementLibrary);
