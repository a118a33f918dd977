/*
 * Stores a material's values as a flat list of properties keyed by the integer id that Shader
 * gives each name. The constructors that take a shader, and setShader, fill the list with defaults
 * through AddDefaults. The Set methods write through Slot, which creates an entry or changes its
 * type, while the Get methods and blendState read through Find. Keywords are kept in a separate
 * list, which VariantBits turns into a bit mask using the current shader's numbering.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The counter is atomic, so materials made on different threads still get different ids. The first
// id is 1.
long NextMaterialId() {
    static std::atomic<long> next{0};
    return ++next;
}
}  // namespace

Material::Material(const Shader* shader) : materialShader(shader), materialId(NextMaterialId()) {
    if (shader) Name = shader->name();
    AddDefaults();
}

// An unknown name logs an error and leaves a usable object with no shader and no default
// properties.
Material::Material(std::string_view shaderName) : Material(Shader::Find(shaderName)) {
    if (!materialShader) Log::Error("Material: no shader named \"" + std::string(shaderName) + "\"");
}

// The Asset base is left out of this list and so starts at its defaults, which is why an instance
// has no Path. The properties and keywords are copied, so later changes to one material don't
// reach the other, but both point at the same textures.
Material::Material(const Material& o)
    : Name(o.Name + " (Instance)"),
      materialShader(o.materialShader),
      queue_(o.queue_),
      properties(o.properties),
      keywords(o.keywords),
      materialId(NextMaterialId()) {}

// Properties that the new shader doesn't list stay in the material. After a change from one shader
// to another and back, such a value is found again, because AddDefaults skips ids that are
// present.
void Material::setShader(const Shader* shader) {
    const Shader* previous = materialShader;
    materialShader = shader;
    queue_ = -1;
    if (previous && shader && previous != shader)
        FollowDefaults(previous->definition(), shader->definition());
    AddDefaults();
}

// A value still at the old shader's default belongs to that shader (its blend state, say), not to the
// material: it takes the new shader's default. Values the material set itself stay.
void Material::FollowDefaults(const ShaderDefinition& from, const ShaderDefinition& to) {
    for (const ShaderPropertyDefault& old : from.Defaults) {
        if (old.Type == MaterialPropertyType::Texture) continue;
        auto next = std::find_if(to.Defaults.begin(), to.Defaults.end(),
                                 [&](const ShaderPropertyDefault& d) { return d.Name == old.Name; });
        if (next == to.Defaults.end() || next->Type != old.Type) continue;
        for (MaterialProperty& p : properties) {
            if (p.Id != Shader::PropertyToID(old.Name) || p.Type != old.Type) continue;
            // The test is by value: a property set by hand to exactly the old default also moves.
            // If the default goes from 1 to 0, a property at 1 becomes 0 and one at 3 stays 3.
            bool atDefault =
                old.Type == MaterialPropertyType::Int ? p.IntValue == old.IntValue : p.Value == old.Value;
            if (atDefault) {
                p.Value = next->Value;
                p.IntValue = next->IntValue;
            }
        }
    }
}

void Material::AddDefaults() {
    if (!materialShader) return;
    for (const ShaderPropertyDefault& d : materialShader->definition().Defaults) {
        int id = Shader::PropertyToID(d.Name);
        if (Find(id)) continue;
        MaterialProperty p{id, d.Type, d.Value, d.IntValue, nullptr};
        if (d.Type == MaterialPropertyType::Texture && !d.TextureName.empty())
            p.Texture = Texture2D::Builtin(d.TextureName);
        properties.push_back(std::move(p));
    }
}

int Material::renderQueue() const {
    if (queue_ >= 0) return queue_;
    return materialShader ? materialShader->definition().RenderQueue : RenderQueue::Geometry;
}

const MaterialProperty* Material::Find(int id) const {
    for (const MaterialProperty& p : properties)
        if (p.Id == id) return &p;
    return nullptr;
}

// The returned reference holds until the next property is added, since the vector may then move
// its elements. The setters write through it at once. An existing entry takes the new type, so the
// last setter used decides how the value is read.
MaterialProperty& Material::Slot(std::string_view name, MaterialPropertyType type) {
    int id = Shader::PropertyToID(name);
    for (MaterialProperty& p : properties) {
        if (p.Id == id) {
            p.Type = type;
            return p;
        }
    }
    properties.push_back({id, type, {}, 0, nullptr});
    return properties.back();
}

void Material::SetFloat(std::string_view name, float v) {
    Slot(name, MaterialPropertyType::Float).Value = {v, 0, 0, 0};
}

void Material::SetInt(std::string_view name, int v) {
    Slot(name, MaterialPropertyType::Int).IntValue = v;
}

void Material::SetColor(std::string_view name, Color c) {
    Slot(name, MaterialPropertyType::Color).Value = {c.r, c.g, c.b, c.a};
}

void Material::SetVector(std::string_view name, Vector4 v) {
    Slot(name, MaterialPropertyType::Vector).Value = v;
}

void Material::SetTexture(std::string_view name, TexturePtr texture) {
    Slot(name, MaterialPropertyType::Texture).Texture = std::move(texture);
}

float Material::GetFloat(std::string_view name) const {
    const MaterialProperty* p = Find(Shader::PropertyToID(name));
    if (!p) return 0;
    return p->Type == MaterialPropertyType::Int ? static_cast<float>(p->IntValue) : p->Value.x;
}

int Material::GetInt(std::string_view name) const {
    const MaterialProperty* p = Find(Shader::PropertyToID(name));
    if (!p) return 0;
    return p->Type == MaterialPropertyType::Int ? p->IntValue : static_cast<int>(p->Value.x);
}

// Ints and textures keep their data outside Value, so they have no colour to give.
Color Material::GetColor(std::string_view name) const {
    const MaterialProperty* p = Find(Shader::PropertyToID(name));
    if (!p || p->Type == MaterialPropertyType::Texture || p->Type == MaterialPropertyType::Int) return {};
    return {p->Value.x, p->Value.y, p->Value.z, p->Value.w};
}

Vector4 Material::GetVector(std::string_view name) const {
    const MaterialProperty* p = Find(Shader::PropertyToID(name));
    return p ? p->Value : Vector4();
}

TexturePtr Material::GetTexture(std::string_view name) const {
    const MaterialProperty* p = Find(Shader::PropertyToID(name));
    return p ? p->Texture : nullptr;
}

void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) keywords.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    keywords.erase(std::remove(keywords.begin(), keywords.end(), keyword), keywords.end());
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

unsigned Material::VariantBits() const {
    if (!materialShader) return 0;
    unsigned bits = 0;
    // Keywords at indices 0 and 3 give 1 + 8 = 9. Keywords the shader doesn't list, or lists past
    // index 31, have no bit and are left out.
    for (const std::string& k : keywords) {
        int i = materialShader->KeywordIndex(k);
        if (i >= 0 && i < 32) bits |= 1u << i;
    }
    return bits;
}

BlendState Material::blendState() const {
    static const int src = Shader::PropertyToID("_SrcBlend"), dst = Shader::PropertyToID("_DstBlend"),
                     zwrite = Shader::PropertyToID("_ZWrite"), cull = Shader::PropertyToID("_Cull");
    // Reads the property as an int whichever number type it was set with; a float loses its
    // fraction, so 2.9 reads as 2.
    auto read = [this](int id, int fallback) {
        const MaterialProperty* p = Find(id);
        if (!p) return fallback;
        return p->Type == MaterialPropertyType::Int ? p->IntValue : static_cast<int>(p->Value.x);
    };
    BlendState s;
    // The clamps keep an arbitrary property value from being cast to a number outside the range
    // used here: a source factor of 12 becomes 10.
    s.Src = static_cast<BlendFactor>(std::clamp(read(src, 1), 0, 10));
    s.Dst = static_cast<BlendFactor>(std::clamp(read(dst, 0), 0, 10));
    s.ZWrite = read(zwrite, 1) != 0;
    s.Cull = static_cast<CullMode>(std::clamp(read(cull, 2), 0, 2));
    return s;
}

}  // namespace engine
