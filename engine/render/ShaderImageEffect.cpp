/*
 * Draws one image-effect shader over a camera's picture, with a following colour grade in the same
 * pass where a graded variant of the shader exists. Both drawing methods take the component's own
 * material from UsableMaterial, refresh it in Prepare and blit with it. If nothing can be drawn,
 * OnRenderImage copies the picture unchanged, while OnRenderImageThenGrade returns false and
 * leaves the destination untouched.
 */
#include "engine/render/ShaderImageEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ColorGrade.h"
#include "engine/render/ImageEffectShaders.h"
#include "engine/render/MaterialJson.h"

namespace engine {

TIPSY_COMPONENT(engine::ShaderImageEffect);

void ShaderImageEffect::Describe(FieldTable<ShaderImageEffect>& t) {
    t.Field("ShaderName", &ShaderImageEffect::ShaderName);
    t.Field("EffectMaterial", &ShaderImageEffect::EffectMaterial);
    t.Field("TimeX", &ShaderImageEffect::TimeX);
}

void ShaderImageEffect::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    Material* m = ShouldDraw() ? UsableMaterial() : nullptr;
    if (!m) return Graphics::Blit(source, destination, nullptr);
    Prepare(*m, source);
    Graphics::Blit(source, destination, m);
}

bool ShaderImageEffect::OnRenderImageThenGrade(RenderTexture& source, RenderTexture& destination,
                                               const ColorGrade& grade) {
    Material* m = ShouldDraw() ? UsableMaterial() : nullptr;
    if (!m) return false;
    // The variant is looked up again only when the shader changes; a null result is remembered as
    // well.
    if (gradedFor != m->shader()) {
        gradedFor = m->shader();
        graded = Shader::Find(m->shader()->name() + ImageEffectShaders::GradedSuffix);
    }
    // Must come before Prepare: after a refusal SceneRenderer calls OnRenderImage, which prepares
    // the material itself, and TimeX would otherwise advance twice in one frame.
    if (!graded) return false;
    Prepare(*m, source);
    // The graded shader goes on a copy, so the component's material keeps its own shader for the
    // next frame and for the comparison above.
    Material withGrade(*m);
    withGrade.setShader(graded);
    grade.SetOn(withGrade);
    Graphics::Blit(source, destination, &withGrade);
    return true;
}

void ShaderImageEffect::Prepare(Material& m, const RenderTexture& source) {
    TimeX += Time::deltaTime();
    // Restarts from zero: 99.99 plus a step of 0.02 passes 100 and becomes 0.
    if (TimeX > 100) TimeX = 0;
    m.SetFloat("_TimeX", TimeX);
    m.SetVector("_ScreenResolution", {float(source.width()), float(source.height()), 0, 0});
    // Runs last, so it can override the values set above.
    SetProperties(m);
}

void ShaderImageEffect::OnDisable() {
    // The next draw after enabling builds the material again, picking up a changed EffectMaterial
    // or ShaderName.
    material.reset();
}

Material* ShaderImageEffect::UsableMaterial() {
    if (material) return material.get();
    const Shader* shader = EffectMaterial ? EffectMaterial->shader() : Shader::Find(ShaderName);
    if (!shader) {
        ReportOnce(EffectMaterial ? "its material has no shader"
                                  : "no image-effect shader named \"" + ShaderName + "\"");
        return nullptr;
    }
    if (shader->definition().Kind != ShaderKind::ImageEffect) {
        ReportOnce("\"" + shader->name() + "\" is not an image-effect shader");
        return nullptr;
    }
    // EffectMaterial is copied so that the values Prepare writes do not reach other users of it.
    material =
        EffectMaterial ? std::make_shared<Material>(*EffectMaterial) : std::make_shared<Material>(shader);
    return material.get();
}

void ShaderImageEffect::ReportOnce(const std::string& problem) {
    // A broken setup would fail on each draw; the flag keeps that to one log line.
    if (reported) return;
    reported = true;
    // typeid of the object gives its actual class, so a derived effect is reported under its own
    // registered name.
    const ComponentType* type = ComponentRegistry::Find(std::type_index(typeid(*this)));
    Log::Error((type ? type->Name : std::string("ShaderImageEffect")) + " on \"" + gameObject()->name() +
               "\": " + problem + "; the picture passes through unchanged");
}

}  // namespace engine
