// A material: a shader plus named property values (colours, floats, ints, vectors, textures), enabled
// keywords and a render queue. Renderers share materials through shared_ptr; Renderer::material() makes a
// renderer its own copy. The integer properties "_SrcBlend", "_DstBlend", "_ZWrite" (and "_Cull") set the
// blend state the backend draws with, so switching a material to transparent is a matter of properties.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct MaterialProperty {
    int Id = -1;
    MaterialPropertyType Type = MaterialPropertyType::Float;
    Vector4 Value;
    int IntValue = 0;
    TexturePtr Texture;
};

// The blend state a material asks for.
struct BlendState {
    BlendFactor Src = BlendFactor::One;
    BlendFactor Dst = BlendFactor::Zero;
    bool ZWrite = true;
    CullMode Cull = CullMode::Back;
    bool operator==(const BlendState&) const = default;
};

class Material : public Asset {
public:
    // A material of a shader, holding the shader's default values. A null shader draws nothing.
    explicit Material(const Shader* shader);
    explicit Material(std::string_view shaderName);
    // A copy with its own identity, named after the original plus " (Instance)".
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    // Path (from Asset) is the content path of a material loaded from a file; empty for inline and
    // code-made materials and for instances.
    std::string Name;

    const Shader* shader() const { return materialShader; }
    // Changes the shader, keeping the values the material set for properties the new shader shares; values
    // still at the old shader's defaults (its blend state, say) take the new shader's, and its further
    // properties are added with their defaults. The render queue becomes the new shader's.
    void setShader(const Shader* shader);

    // -1 means the shader's queue; reads give the queue in force.
    int renderQueue() const;
    void setRenderQueue(int queue) { queue_ = queue; }
    // The queue the material itself sets, or -1 when it takes its shader's.
    int ownRenderQueue() const { return queue_; }

    Color color() const { return GetColor("_Color"); }
    void setColor(Color c) { SetColor("_Color", c); }

    bool HasProperty(std::string_view name) const { return Find(Shader::PropertyToID(name)) != nullptr; }
    void SetFloat(std::string_view name, float v);
    void SetInt(std::string_view name, int v);
    void SetColor(std::string_view name, Color c);
    void SetVector(std::string_view name, Vector4 v);
    void SetTexture(std::string_view name, TexturePtr texture);
    // Missing properties read as 0, black or null. Ints and floats read each other's values.
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    TexturePtr GetTexture(std::string_view name) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords; }
    // Bit i set when the shader's variant keyword i is enabled.
    unsigned VariantBits() const;

    BlendState blendState() const;
    bool IsTransparent() const { return renderQueue() > RenderQueue::GeometryLast; }

    const std::vector<MaterialProperty>& Properties() const { return properties; }
    const MaterialProperty* Find(int id) const;
    // Unique for the run: batching keys on it.
    long id() const { return materialId; }

private:
    MaterialProperty& Slot(std::string_view name, MaterialPropertyType type);
    void AddDefaults();
    void FollowDefaults(const ShaderDefinition& from, const ShaderDefinition& to);

    const Shader* materialShader = nullptr;
    int queue_ = -1;
    std::vector<MaterialProperty> properties;
    std::vector<std::string> keywords;
    long materialId;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
