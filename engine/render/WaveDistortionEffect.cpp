/*
 * Draws the picture through a material of its own, made on the first frame that finds the shader
 * and filled with fresh parameters before each draw.
 */
#include "engine/render/WaveDistortionEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"

namespace engine {

TIPSY_COMPONENT(engine::WaveDistortionEffect);

void WaveDistortionEffect::Describe(FieldTable<WaveDistortionEffect>& t) {
    t.Field("TimeX", &WaveDistortionEffect::TimeX);
    t.Field("Wavy", &WaveDistortionEffect::Wavy);
    t.Field("Distortion", &WaveDistortionEffect::Distortion);
    t.Field("Speed", &WaveDistortionEffect::Speed);
    t.Field("Fade", &WaveDistortionEffect::Fade);
}

void WaveDistortionEffect::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    const Shader* shader = Shader::Find("Hidden/WaveDistortion");
    // Returning here also leaves the clock standing until the shader is found.
    if (!shader) return Graphics::Blit(source, destination, nullptr);
    if (!material) material = std::make_shared<Material>(shader);
    TimeX += Time::deltaTime();
    // The remainder is dropped: 100.02 becomes 0, not 0.02.
    if (TimeX > 100) TimeX = 0;
    material->SetFloat("_TimeX", TimeX);
    material->SetFloat("_Wavy", Wavy);
    material->SetFloat("_Distortion", Distortion);
    material->SetFloat("_Speed", Speed);
    material->SetFloat("_Fade", Fade);
    material->SetVector("_ScreenResolution", {float(source.width()), float(source.height()), 0, 0});
    Graphics::Blit(source, destination, material.get());
}

void WaveDistortionEffect::OnDisable() {
    // TimeX is kept, so after enabling again a new material continues from the same clock.
    material.reset();
}

}  // namespace engine
