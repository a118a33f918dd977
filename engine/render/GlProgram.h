// One linked GL program with the locations of the engine's uniforms and the table of material uniforms
// (names starting with "_"), matched to material properties by interned id. Owned by the GL backend.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class EngineUniform {
    ViewProj,
    CameraPos,
    Time,
    LightDir,
    LightColor,
    AmbientSky,
    AmbientGround,
    FogColor,
    FogParams,
    ShadowMap,
    ShadowMatrix,
    ShadowParams,
    ShadowFade,
    Bones,
    OutlineColor,
    OutlineWidth,
    ViewportSize,
    ScreenSize,
    Texture,
    MainTexTexelSize,
    Count
};

class GlProgram {
public:
    struct MaterialUniform {
        GLint Location = -1;
        GLenum Type = 0;
        int PropertyId = -1;
        int TextureUnit = -1;
    };

    // Compiles and links; null with the compiler's messages in `error` on failure.
    static std::unique_ptr<GlProgram> Build(const std::string& vertex, const std::string& fragment,
                                            std::string& error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return program; }
    GLint Location(EngineUniform u) const { return locations[static_cast<int>(u)]; }
    const std::vector<MaterialUniform>& MaterialUniforms() const { return materialUniforms; }
    // The texture unit material textures start after (engine textures use the top units).
    int materialTextureUnits() const { return textureUnits; }

    // The frame whose shared uniforms (camera, light, fog) this program holds.
    unsigned long FrameStamp = 0;

private:
    GlProgram() = default;
    void ReadUniforms();

    GLuint program = 0;
    GLint locations[static_cast<int>(EngineUniform::Count)];
    std::vector<MaterialUniform> materialUniforms;
    int textureUnits = 0;
};

}  // namespace engine
