// Shaders by name: the built-in ones ("Standard", "Unlit", "Unlit/Fade", "Sprite", "Water" and the image
// effect shaders) and any a module registers. A shader carries GLSL written in the subset shared by GLSL 330
// core and GLSL ES 3.0 (the backend adds the version line), the keywords that select its variants, its
// default render queue and the default values a new material takes.
//
// Conventions for shader source: vertex attributes and engine uniforms come from a prelude the backend adds
// (see GlShaderPrelude.cpp): a_Position, a_Normal, a_Uv, a_Color, the per-instance a_Model, and TipsyWorld(),
// TipsyWorldNormal(), TipsyShadow(), TipsyAmbient(), TipsyFog() plus u_ViewProj, u_CameraPos, u_Time,
// u_LightDir, u_LightColor. Image effects write only a fragment shader reading v_Uv and _MainTex.
// Material properties are uniforms of the same name ("_Color", "_MainTex", "_Fade").
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace engine {

enum class ShaderKind { Surface, ImageEffect };
enum class MaterialPropertyType { Float, Int, Color, Vector, Texture };

// Unity-compatible render queue numbers and blend factors, as materials store them.
namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
// Queues above this are sorted back to front and drawn after every opaque object.
constexpr int GeometryLast = 2500;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
}  // namespace RenderQueue

enum class BlendFactor {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

enum class CullMode { Off = 0, Front = 1, Back = 2 };

struct ShaderPropertyDefault {
    std::string Name;
    MaterialPropertyType Type = MaterialPropertyType::Float;
    Vector4 Value;  // floats, colours (r, g, b, a) and vectors
    int IntValue = 0;
    std::string TextureName;  // a built-in texture name ("White") or empty
};

struct ShaderDefinition {
    std::string Name;
    ShaderKind Kind = ShaderKind::Surface;
    std::string Vertex;  // surface shaders only
    std::string Fragment;
    std::vector<std::string> Keywords;  // each enabled one becomes a #define in its variant
    int RenderQueue = RenderQueue::Geometry;
    bool CastsShadows = true;
    std::vector<ShaderPropertyDefault> Defaults;
};

class Shader {
public:
    // Null when no shader has that name.
    static const Shader* Find(std::string_view name);
    // Adds a shader; a second registration under the same name replaces the source of the first (and
    // logs a warning), so materials holding it keep working.
    static const Shader* Register(ShaderDefinition definition);
    static std::vector<const Shader*> All();

    // Interned property names: uniforms and material slots are matched by these ids.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

    const std::string& name() const { return def.Name; }
    const ShaderDefinition& definition() const { return def; }
    // Bumped when the source is replaced, so the backend compiles it again.
    unsigned long version() const { return sourceVersion; }
    // Index of a variant keyword, or -1 when the keyword does not select a variant of this shader.
    int KeywordIndex(std::string_view keyword) const;

private:
    friend struct ShaderRegistry;
    Shader() = default;
    ShaderDefinition def;
    unsigned long sourceVersion = 1;
};

// Small helpers for writing defaults in shader definitions.
ShaderPropertyDefault FloatDefault(std::string name, float v);
ShaderPropertyDefault IntDefault(std::string name, int v);
ShaderPropertyDefault ColorDefault(std::string name, Color c);
ShaderPropertyDefault VectorDefault(std::string name, Vector4 v);
ShaderPropertyDefault TextureDefault(std::string name, std::string builtin);

}  // namespace engine
