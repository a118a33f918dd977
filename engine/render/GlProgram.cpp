/*
 * Turns a pair of shader texts into a linked GL program and looks up its uniforms once, so that
 * drawing needs no lookups by name. Build compiles both stages, links them, and only then creates
 * the object and lets ReadUniforms fill its tables. Engine uniforms land in an array indexed by
 * EngineUniform, while names starting with an underscore become material uniforms carrying a
 * property id and, for samplers, a texture unit. A failure at any stage returns null with the
 * messages in error. The object owns the GL program, so it must be destroyed while the GL context
 * is alive.
 */
#include "engine/render/GlProgram.h"

#include "engine/render/Shader.h"

namespace engine {

namespace {

// Entry i is the name of enum value i, so both lists must be kept in the same order.
const char* const kEngineNames[] = {
    "u_ViewProj",     "u_CameraPos",     "u_Time",       "u_LightDir",  "u_LightColor",
    "u_AmbientSky",   "u_AmbientGround", "u_FogColor",   "u_FogParams", "u_ShadowMap",
    "u_ShadowMatrix", "u_ShadowParams",  "u_ShadowFade", "u_Bones[0]",  "u_OutlineColor",
    "u_OutlineWidth", "u_ViewportSize",  "u_ScreenSize", "u_Texture",   "_MainTex_TexelSize",
};
// Catches a missing or extra name, but not two names that have swapped places.
static_assert(sizeof(kEngineNames) / sizeof(kEngineNames[0]) == static_cast<size_t>(EngineUniform::Count));

// Returns 0 on failure and appends to error, so the messages of both stages can collect in one
// string.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the closing zero and may be 0 when there is no log; one
    // character at least keeps the buffer usable.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(s, length, nullptr, log.data());
    error += (stage == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + std::string(log.c_str());
    glDeleteShader(s);
    return 0;
}

bool IsSampler(GLenum type) {
    return type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::Build(const std::string& vertex, const std::string& fragment,
                                            std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    // Tested only after both stages were compiled, so one attempt reports the mistakes of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return nullptr;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked for deletion and goes away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(p, length, nullptr, log.data());
        error += "link: " + std::string(log.c_str());
        glDeleteProgram(p);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    auto program = std::unique_ptr<GlProgram>(new GlProgram());
    program->program = p;
    program->ReadUniforms();
    return program;
}

GlProgram::~GlProgram() {
    if (program) glDeleteProgram(program);
}

void GlProgram::ReadUniforms() {
    // A uniform that the program does not use gets location -1, which the glUniform calls silently
    // ignore, so callers can set values without asking first.
    for (int i = 0; i < static_cast<int>(EngineUniform::Count); ++i)
        locations[i] = glGetUniformLocation(program, kEngineNames[i]);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i below writes to the program in use. The program stays in use after this
    // function.
    glUseProgram(program);
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
        // The texel size looks like a material property but depends on the source picture, so Blit
        // sets it. _MainTex itself stays in the table.
        if (name[0] != '_' || std::string_view(name) == "_MainTex_TexelSize") continue;
        MaterialUniform u;
        u.Location = glGetUniformLocation(program, name);
        u.Type = type;
        u.PropertyId = Shader::PropertyToID(name);
        if (IsSampler(type)) {
            // Units are dealt out from 0 in the order GL lists the samplers and never change, so
            // the sampler is set once here and drawing only has to bind textures.
            u.TextureUnit = textureUnits++;
            glUniform1i(u.Location, u.TextureUnit);
        }
        materialUniforms.push_back(u);
    }
}

}  // namespace engine
