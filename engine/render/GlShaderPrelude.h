// The GLSL the GL backend puts before every shader: the version line (GLSL 330 core on desktop GL, 300 es on
// GLES), variant defines, and the engine's attributes, uniforms and helper functions, so shader sources stay
// short and portable between the two dialects.
#pragma once

#include <string>
#include <vector>

namespace engine {

class GlShaderPrelude {
public:
    enum class Stage { Vertex, Fragment };
    // Sources of the engine's own passes.
    static const char* ShadowVertex();
    static const char* ShadowFragment();
    static const char* OutlineVertex();
    static const char* OutlineFragment();
    static const char* FullScreenVertex();
    static const char* OverlayVertex();
    static const char* OverlayFragment();

    // A complete surface-shader stage: header, defines ("NAME VALUE"), the surface prelude and the body.
    static std::string Surface(Stage stage, const std::string& body, const std::vector<std::string>& defines,
                               bool gles);
    // A complete image-effect stage (the vertex stage is the built-in full-screen triangle).
    static std::string Effect(Stage stage, const std::string& body, bool gles);
    // A stage of the overlay pass, which uses none of the scene uniforms.
    static std::string Plain(const std::string& body, bool gles);
};

}  // namespace engine
