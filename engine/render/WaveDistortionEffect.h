// A wavy, swaying distortion of the whole picture, drawn through the "Hidden/WaveDistortion" shader. Its
// material is made on first use and destroyed when the effect is disabled.
#pragma once

#include "engine/render/ImageEffect.h"

namespace engine {

class WaveDistortionEffect : public ImageEffect {
public:
    float TimeX = 1;          // seconds; the shader's clock, wrapping to 0 past 100
    float Wavy = 1;           // 0 to 1: sideways waves
    float Distortion = 0.5f;  // 0 to 1: breathing in and out around the centre
    float Speed = 1;          // 0 to 10
    float Fade = 1;           // 0 to 1: overall strength, 0 leaves the picture as it is

    static void Describe(FieldTable<WaveDistortionEffect>& t);
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;
    void OnDisable() override;
    // The effect's material, null until the first rendered frame.
    const Material* effectMaterial() const { return material.get(); }

private:
    MaterialPtr material;
};

}  // namespace engine
