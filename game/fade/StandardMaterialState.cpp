/*
 * Saves the render settings of a material, switches it to alpha blending and later writes the
 * saved settings back. Record has to run before SwitchToTransparent, which overwrites the blend
 * values, keywords and queue that Restore needs. The switch leaves the colour alone, but it is
 * recorded too, so a caller may change the alpha in between.
 */
#include "game/fade/StandardMaterialState.h"

#include "engine/render/Material.h"

namespace Classes::Impl::Fade {

namespace {
constexpr const char* kAlphaTest = "_ALPHATEST_ON";
constexpr const char* kAlphaBlend = "_ALPHABLEND_ON";
constexpr const char* kAlphaPremultiply = "_ALPHAPREMULTIPLY_ON";

// Takes the wanted state as a flag, so that Restore can also turn off keywords which the switch
// turned on.
void SetKeyword(engine::Material& material, const char* keyword, bool enabled) {
    if (enabled)
        material.EnableKeyword(keyword);
    else
        material.DisableKeyword(keyword);
}
}  // namespace

bool StandardMaterialState::IsStandard(const engine::Material& material) {
    const engine::Shader* shader = material.shader();
    // A material without a shader counts as not standard. The match is on a part of the name, so
    // "Standard (Specular setup)" passes as well.
    return shader && shader->name().find("Standard") != std::string::npos;
}

StandardMaterialState StandardMaterialState::Record(const engine::Material& material) {
    StandardMaterialState s;
    s.SrcBlend = material.GetInt("_SrcBlend");
    s.DstBlend = material.GetInt("_DstBlend");
    s.ZWrite = material.GetInt("_ZWrite");
    s.AlphaTestOn = material.IsKeywordEnabled(kAlphaTest);
    s.AlphaBlendOn = material.IsKeywordEnabled(kAlphaBlend);
    s.AlphaPremultiplyOn = material.IsKeywordEnabled(kAlphaPremultiply);
    s.RenderQueue = material.renderQueue();
    s.Color = material.color();
    return s;
}

void StandardMaterialState::SwitchToTransparent(engine::Material& material) {
    material.SetInt("_SrcBlend", static_cast<int>(engine::BlendFactor::SrcAlpha));
    material.SetInt("_DstBlend", static_cast<int>(engine::BlendFactor::OneMinusSrcAlpha));
    material.SetInt("_ZWrite", 1);
    // Alpha testing would cut pixels out as the alpha falls, where a fade needs them blended.
    material.DisableKeyword(kAlphaTest);
    material.EnableKeyword(kAlphaBlend);
    material.EnableKeyword(kAlphaPremultiply);
    material.setRenderQueue(engine::RenderQueue::Transparent);
}

void StandardMaterialState::Restore(engine::Material& material) const {
    material.SetInt("_SrcBlend", SrcBlend);
    material.SetInt("_DstBlend", DstBlend);
    material.SetInt("_ZWrite", ZWrite);
    SetKeyword(material, kAlphaTest, AlphaTestOn);
    SetKeyword(material, kAlphaBlend, AlphaBlendOn);
    SetKeyword(material, kAlphaPremultiply, AlphaPremultiplyOn);
    material.setRenderQueue(RenderQueue);
    material.setColor(Color);
}

}  // namespace Classes::Impl::Fade
