// The fish-eye pass on the camera: after the camera has drawn, the picture goes through Material with its
// "_Distortion" set to Displacement (a material of the "Hidden/FishEye" shader, say). Without a camera or a
// material it lets the picture through as it is and says so once.
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"

namespace Classes::Core::Effects {

class FishEyeEffectRenderer : public engine::ImageEffect {
public:
    engine::Ref<engine::Camera> Camera;
    float Displacement = 0;  // the current distortion
    engine::MaterialPtr Material;

    static void Describe(engine::FieldTable<FishEyeEffectRenderer>& t);
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
    // With no distortion the pass is left out; a missing camera or material still gets its pass, to say so.
    bool ChangesPicture() const override { return !(Camera && Material && Displacement == 0); }

private:
    bool reported = false;
};

}  // namespace Classes::Core::Effects
