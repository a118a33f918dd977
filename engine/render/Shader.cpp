/*
 * Keeps the shaders and the interned property names in one registry shared by the whole program.
 * The registry loads the built-in shaders when it is first used, and the static functions of
 * Shader take its mutex before touching the maps. Shaders are owned by the registry and replaced
 * in place, so the pointers handed out remain usable after a second registration.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"

namespace engine {

struct ShaderRegistry {
    std::mutex mutex;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
    std::map<std::string, int, std::less<>> propertyIds;
    std::vector<std::string> propertyNames;

    ShaderRegistry() {
        // No lock is needed: this runs while the static in Get is initialised, and other threads
        // wait for that to finish.
        for (auto& d : BuiltinShaders::Definitions()) Add(std::move(d));
    }

    static ShaderRegistry& Get() {
        static ShaderRegistry r;
        return r;
    }

    // Does not lock, so Register holds the mutex around it. A known name keeps its Shader object
    // and gets a new definition and a higher version, for example 1 to 2.
    Shader* Add(ShaderDefinition d) {
        auto it = shaders.find(d.Name);
        if (it != shaders.end()) {
            Log::Warning("Shader \"" + d.Name + "\" registered twice; the later source replaces the earlier");
            it->second->def = std::move(d);
            ++it->second->sourceVersion;
            return it->second.get();
        }
        auto s = std::unique_ptr<Shader>(new Shader());
        s->def = std::move(d);
        // Taken before the move into the map, which leaves s null.
        Shader* raw = s.get();
        shaders.emplace(raw->def.Name, std::move(s));
        return raw;
    }
};

const Shader* Shader::Find(std::string_view name) {
    auto& r = ShaderRegistry::Get();
    std::lock_guard lock(r.mutex);
    auto it = r.shaders.find(name);
    return it == r.shaders.end() ? nullptr : it->second.get();
}

const Shader* Shader::Register(ShaderDefinition definition) {
    auto& r = ShaderRegistry::Get();
    std::lock_guard lock(r.mutex);
    return r.Add(std::move(definition));
}

std::vector<const Shader*> Shader::All() {
    auto& r = ShaderRegistry::Get();
    std::lock_guard lock(r.mutex);
    std::vector<const Shader*> out;
    // The map is ordered, so the list comes out sorted by name.
    for (auto& [name, s] : r.shaders) out.push_back(s.get());
    return out;
}

int Shader::PropertyToID(std::string_view name) {
    auto& r = ShaderRegistry::Get();
    std::lock_guard lock(r.mutex);
    auto it = r.propertyIds.find(name);
    if (it != r.propertyIds.end()) return it->second;
    // An id is the name's index in propertyNames: the first name gets 0, the next 1. Entries are
    // only appended, so an id keeps its meaning.
    int id = static_cast<int>(r.propertyNames.size());
    r.propertyNames.emplace_back(name);
    r.propertyIds.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    auto& r = ShaderRegistry::Get();
    std::lock_guard lock(r.mutex);
    static const std::string none;
    // An id outside the table, such as -1, gives the empty name.
    return id >= 0 && id < static_cast<int>(r.propertyNames.size()) ? r.propertyNames[id] : none;
}

// The index follows the order of the definition's Keywords, so the second keyword gives 1.
int Shader::KeywordIndex(std::string_view keyword) const {
    auto it = std::find(def.Keywords.begin(), def.Keywords.end(), keyword);
    return it == def.Keywords.end() ? -1 : static_cast<int>(it - def.Keywords.begin());
}

ShaderPropertyDefault FloatDefault(std::string name, float v) {
    return {std::move(name), MaterialPropertyType::Float, {v, 0, 0, 0}, 0, {}};
}
ShaderPropertyDefault IntDefault(std::string name, int v) {
    return {std::move(name), MaterialPropertyType::Int, {}, v, {}};
}
ShaderPropertyDefault ColorDefault(std::string name, Color c) {
    return {std::move(name), MaterialPropertyType::Color, {c.r, c.g, c.b, c.a}, 0, {}};
}
ShaderPropertyDefault VectorDefault(std::string name, Vector4 v) {
    return {std::move(name), MaterialPropertyType::Vector, v, 0, {}};
}
ShaderPropertyDefault TextureDefault(std::string name, std::string builtin) {
    return {std::move(name), MaterialPropertyType::Texture, {}, 0, std::move(builtin)};
}

}  // namespace engine
