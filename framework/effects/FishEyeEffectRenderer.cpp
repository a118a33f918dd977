/*
 * Draws the camera's picture through Material into the destination, or copies it unchanged when
 * Camera or Material is unset.
 */
#include "framework/effects/FishEyeEffectRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/render/MaterialJson.h"

namespace Classes::Core::Effects {

void FishEyeEffectRenderer::Describe(engine::FieldTable<FishEyeEffectRenderer>& t) {
    t.Field("Camera", &FishEyeEffectRenderer::Camera);
    t.Field("Displacement", &FishEyeEffectRenderer::Displacement);
    t.Field("Material", &FishEyeEffectRenderer::Material);
}

void FishEyeEffectRenderer::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    // With both unset the message names Camera, since that is tested first. The reported flag is
    // not reset here, so the line is not logged again even if the references are set and lost once
    // more.
    if (!Camera || !Material) {
        // Drawing nothing would leave the screen with whatever was there before; the picture goes on as it
        // is.
        if (!reported)
            engine::Log::Error("FishEyeEffectRenderer on \"" + gameObject()->name() + "\": no " +
                               (Camera ? "Material" : "Camera") + " set; the picture passes through");
        reported = true;
        return engine::Graphics::Blit(source, destination, nullptr);
    }
    // Written on each pass, before the blit that uses it, because FishEyeEffect's tweens change
    // Displacement over time.
    Material->SetFloat("_Distortion", Displacement);
    engine::Graphics::Blit(source, destination, Material.get());
}

}  // namespace Classes::Core::Effects

TIPSY_COMPONENT(Classes::Core::Effects::FishEyeEffectRenderer);
