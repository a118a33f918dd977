/*
 * Turns materials into JSON and back, and gives the asset database its loaders for material and
 * picture files. Parse builds a material from its shader, lays the described values over the
 * shader's defaults and reports problems to the LoadContext; Save writes a material's properties
 * into the sections Parse reads. The field codecs choose between a content path and an inline
 * description, and reach material files through the same loader that calls Parse.
 */
#include "engine/render/MaterialJson.h"

#include "engine/assets/Template.h"
#include "engine/core/Asset.h"
#include "engine/core/ValueCodecs.h"

namespace engine {

namespace {

// Parse refuses keys outside this list, so a new key has to be added here as well as in the error
// message in Parse.
const char* const kKeys[] = {"shader", "name",   "color",   "renderQueue", "floats",
                             "ints",   "colors", "vectors", "textures",    "keywords"};

// Built-in names are tried first, so a picture whose path equals a built-in name isn't reached.
TexturePtr LoadTexture(const std::string& name, LoadContext& ctx) {
    if (auto builtin = Texture2D::Builtin(name)) return builtin;
    AssetDatabase::Errors errors;
    auto t = AssetDatabase::Load<Texture2D>(name, &errors);
    for (auto& e : errors) ctx.Error(e);
    return t;
}

// Calls fn(name, value) for each entry of an optional object-valued key.
template <class F>
void EachEntry(const Json& j, const char* key, LoadContext& ctx, F fn) {
    // A missing key is fine and calls nothing. The scope for each name below makes an error point
    // at the property it concerns.
    if (!j.contains(key)) return;
    PathScope p(ctx, std::string(key));
    if (!j[key].is_object()) return ctx.Expected("an object of property names", j[key]);
    for (auto& [name, value] : j[key].items()) {
        PathScope q(ctx, name);
        fn(name, value);
    }
}

// The initialiser of this constant runs the registration during static initialisation, before any
// code asks for a material by path. Nothing reads the value itself.
[[maybe_unused]] const bool registered = [] {
    AssetDatabase::RegisterLoader<Material>([](const std::string& path, AssetDatabase::Errors& errors) {
        Json j;
        if (!ReadJsonFile(AssetDatabase::Resolve(path), path, j, errors)) return MaterialPtr();
        LoadContext ctx(path);
        MaterialPtr m = MaterialJson::Parse(j, ctx);
        for (auto& e : ctx.Errors()) errors.push_back(e);
        // A file with any error yields no material, so a half-read one isn't handed out.
        return ctx.HasErrors() ? nullptr : m;
    });
    AssetDatabase::RegisterLoader<Texture2D>([](const std::string& path, AssetDatabase::Errors& errors) {
        auto t = Texture2D::Load(AssetDatabase::Resolve(path).string());
        if (!t) errors.push_back(path + ": cannot read the picture");
        return t;
    });
    return true;
}();

}  // namespace

MaterialPtr MaterialJson::Parse(const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Expected("a material object {\"shader\": ...}", j);
        return nullptr;
    }
    // The context may already hold errors from the surrounding template. Counting from here makes
    // the result depend on this material's own errors alone.
    size_t before = ctx.Errors().size();
    for (auto& [k, v] : j.items()) {
        if (std::find(std::begin(kKeys), std::end(kKeys), k) == std::end(kKeys)) {
            PathScope p(ctx, k);
            ctx.Error(
                "unknown material key; expected one of shader, name, color, renderQueue, floats, ints, "
                "colors, vectors, textures, keywords");
        }
    }
    // Without a shader there are no defaults to lay values over, so parsing ends here. Most later
    // problems are only recorded, which lets one run report several of them.
    if (!j.contains("shader") || !j["shader"].is_string()) {
        PathScope p(ctx, std::string("shader"));
        ctx.Expected("a shader name", j.contains("shader") ? j["shader"] : Json());
        return nullptr;
    }
    std::string shaderName = j["shader"].get<std::string>();
    const Shader* shader = Shader::Find(shaderName);
    if (!shader) {
        PathScope p(ctx, std::string("shader"));
        std::string known;
        for (const Shader* s : Shader::All())
            if (s->definition().Kind == ShaderKind::Surface) known += (known.empty() ? "" : ", ") + s->name();
        ctx.Error("no shader named \"" + shaderName + "\"; known surface shaders: " + known);
        return nullptr;
    }
    auto m = std::make_shared<Material>(shader);
    if (j.contains("name")) FieldCodec<std::string>::Load(m->Name, j["name"], ctx);
    // Applied before the "colors" section, so a "_Color" given there replaces this one.
    if (j.contains("color")) {
        PathScope p(ctx, std::string("color"));
        Color c;
        FieldCodec<Color>::Load(c, j["color"], ctx);
        m->setColor(c);
    }
    if (j.contains("renderQueue")) {
        PathScope p(ctx, std::string("renderQueue"));
        int q = -1;
        FieldCodec<int>::Load(q, j["renderQueue"], ctx);
        if (q < -1 || q > 5000)
            ctx.Expected("a render queue from 0 to 5000 (or -1 for the shader's)", j["renderQueue"]);
        else
            m->setRenderQueue(q);
    }
    EachEntry(j, "floats", ctx, [&](const std::string& name, const Json& v) {
        if (v.is_number())
            m->SetFloat(name, v.get<float>());
        else
            ctx.Expected("a number", v);
    });
    // A number written as 1.0 is refused here, as JSON holds it as a float, while "floats" accepts
    // both 1 and 1.0.
    EachEntry(j, "ints", ctx, [&](const std::string& name, const Json& v) {
        if (v.is_number_integer())
            m->SetInt(name, v.get<int>());
        else
            ctx.Expected("an integer", v);
    });
    EachEntry(j, "colors", ctx, [&](const std::string& name, const Json& v) {
        Color c;
        FieldCodec<Color>::Load(c, v, ctx);
        m->SetColor(name, c);
    });
    EachEntry(j, "vectors", ctx, [&](const std::string& name, const Json& v) {
        Vector4 vec;
        FieldCodec<Vector4>::Load(vec, v, ctx);
        m->SetVector(name, vec);
    });
    EachEntry(j, "textures", ctx, [&](const std::string& name, const Json& v) {
        // Null is a real value: it clears a texture that the shader's defaults put in place.
        if (v.is_null()) return m->SetTexture(name, nullptr);
        if (!v.is_string()) return ctx.Expected("a built-in texture name or a picture's content path", v);
        if (auto t = LoadTexture(v.get<std::string>(), ctx)) m->SetTexture(name, t);
    });
    if (j.contains("keywords")) {
        PathScope p(ctx, std::string("keywords"));
        std::vector<std::string> words;
        FieldCodec<std::vector<std::string>>::Load(words, j["keywords"], ctx);
        for (auto& w : words) m->EnableKeyword(w);
    }
    return ctx.Errors().size() == before ? m : nullptr;
}

Json MaterialJson::Save(const Material& m) {
    Json j = Json::object();
    j["shader"] = m.shader() ? m.shader()->name() : "";
    // A new material takes its shader's name, so that name is left out and comes back by itself on
    // loading.
    if (!m.Name.empty() && (!m.shader() || m.Name != m.shader()->name())) j["name"] = m.Name;
    j["renderQueue"] = m.renderQueue();
    Json floats = Json::object(), ints = Json::object(), colors = Json::object(), vectors = Json::object(),
         textures = Json::object();
    for (const MaterialProperty& p : m.Properties()) {
        const std::string& name = Shader::PropertyName(p.Id);
        // The type picks the section, so a value returns through the matching setter with the same
        // type. The main colour is saved under "colors" as "_Color", not under the short "color"
        // key.
        switch (p.Type) {
            case MaterialPropertyType::Float:
                floats[name] = p.Value.x;
                break;
            case MaterialPropertyType::Int:
                ints[name] = p.IntValue;
                break;
            case MaterialPropertyType::Color:
                colors[name] = Color(p.Value.x, p.Value.y, p.Value.z, p.Value.w).ToHex(true);
                break;
            case MaterialPropertyType::Vector:
                vectors[name] = Json::array({p.Value.x, p.Value.y, p.Value.z, p.Value.w});
                break;
            case MaterialPropertyType::Texture:
                textures[name] = !p.Texture
                                     ? Json(nullptr)
                                     : Json(p.Texture->Path.empty() ? p.Texture->Name : p.Texture->Path);
                break;
        }
    }
    // The pairs hold pointers so that the loop reaches the filled objects themselves. Empty
    // sections are left out.
    for (auto [key, obj] : {std::pair<const char*, Json*>{"floats", &floats},
                            {"ints", &ints},
                            {"colors", &colors},
                            {"vectors", &vectors},
                            {"textures", &textures}})
        if (!obj->empty()) j[key] = *obj;
    if (!m.shaderKeywords().empty()) j["keywords"] = m.shaderKeywords();
    return j;
}

Json FieldCodec<MaterialPtr>::Save(const MaterialPtr& m, const SaveContext&) {
    if (!m) return nullptr;
    // A material from a file is saved as its path alone, so values changed on it in memory aren't
    // part of this output.
    if (!m->Path.empty()) return m->Path;
    return MaterialJson::Save(*m);
}

void FieldCodec<MaterialPtr>::Load(MaterialPtr& m, const Json& j, LoadContext& ctx) {
    // Cleared first, so a field whose value can't be read ends up null and doesn't keep its
    // earlier material.
    m = nullptr;
    if (j.is_null()) return;
    if (j.is_string()) {
        AssetDatabase::Errors errors;
        m = AssetDatabase::Load<Material>(j.get<std::string>(), &errors);
        // The errors come from another file, so its path is put in front of them; the context
        // alone would point at the field that names the file.
        for (auto& e : errors) ctx.Error("in \"" + j.get<std::string>() + "\": " + e);
        return;
    }
    if (j.is_object()) {
        m = MaterialJson::Parse(j, ctx);
        return;
    }
    ctx.Expected(TypeName(), j);
}

Json FieldCodec<TexturePtr>::Save(const TexturePtr& t, const SaveContext&) {
    if (!t) return nullptr;
    // A texture without a path is saved by name, which LoadTexture looks up among the built-in
    // ones first.
    return t->Path.empty() ? t->Name : t->Path;
}

void FieldCodec<TexturePtr>::Load(TexturePtr& t, const Json& j, LoadContext& ctx) {
    t = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.Expected(TypeName(), j);
    t = LoadTexture(j.get<std::string>(), ctx);
}

}  // namespace engine
