// An image effect that draws the camera's picture through one shader. Its material is a private copy of the
// one content gives (EffectMaterial), or one made from ShaderName; either is made on first use and dropped
// when the effect is disabled. Every frame it draws, it advances its clock, sets "_TimeX" and
// "_ScreenResolution" and the parameters its class adds, then draws; at rest (parameters that leave the
// picture as it is) it is not drawn at all. Without a usable shader it writes one error line and lets the
// picture through unchanged, so the game goes on.
#pragma once

#include <string>

#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"

namespace engine {

class ShaderImageEffect : public ImageEffect {
public:
    std::string ShaderName;      // an image-effect shader, used when EffectMaterial is not given
    MaterialPtr EffectMaterial;  // a material file or an inline material; its values are the starting ones
    float TimeX = 1;             // seconds; the shader's clock, wrapping to 0 past 100

    ShaderImageEffect() = default;
    explicit ShaderImageEffect(std::string shaderName) : ShaderName(std::move(shaderName)) {}

    static void Describe(FieldTable<ShaderImageEffect>& t);
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;
    // Through the graded form of its shader, when there is one.
    bool OnRenderImageThenGrade(RenderTexture& source, RenderTexture& destination,
                                const ColorGrade& grade) override;
    void OnDisable() override;
    bool ChangesPicture() const override { return ShouldDraw() && !AtRest(); }
    // The material drawn with, null before the first frame, after a disable, or when no shader is usable.
    Material* effectMaterial() const { return material.get(); }

protected:
    // Writes the class's parameters before each draw.
    virtual void SetProperties(Material& /*material*/) {}
    // False lets the picture through untouched for this frame.
    virtual bool ShouldDraw() const { return true; }
    // True when the class's parameters make its shader return the picture unchanged.
    virtual bool AtRest() const { return false; }

private:
    Material* UsableMaterial();
    // Advances the clock and writes this frame's parameters.
    void Prepare(Material& m, const RenderTexture& source);
    void ReportOnce(const std::string& problem);

    MaterialPtr material;
    const Shader* gradedFor = nullptr;  // the shader whose graded form was looked up
    const Shader* graded = nullptr;     // that graded form, null when it has none
    bool reported = false;
};

}  // namespace engine
