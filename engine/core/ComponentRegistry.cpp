#include "engine/core/ComponentRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Registry {
    std::map<std::type_index, std::unique_ptr<ComponentType>> byType;
    std::map<std::string, ComponentType*, std::less<>> byName;
};

Registry& R() {
    static Registry r;
    return r;
}

}  // namespace

ComponentType& ComponentRegistry::Insert(std::type_index type) {
    auto& slot = R().byType[type];
    if (!slot) {
        slot = std::make_unique<ComponentType>();
        slot->Type = type;
    }
    return *slot;
}

RegisteredName DottedTypeName(std::string_view qualifiedName) {
    std::string full(qualifiedName);
    while (!full.empty() && (full.front() == ':' || full.front() == ' ')) full.erase(0, 1);
    while (!full.empty() && full.back() == ' ') full.pop_back();
    std::string dotted;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full.compare(i, 2, "::") == 0) {
            dotted += '.';
            ++i;
        } else {
            dotted += full[i];
        }
    }
    auto dot = dotted.rfind('.');
    return {dotted, dot == std::string::npos ? dotted : dotted.substr(dot + 1)};
}

void ComponentRegistry::SetNames(ComponentType& t, std::string_view qualifiedName) {
    RegisteredName names = DottedTypeName(qualifiedName);
    t.FullName = names.FullName;
    t.Name = names.Name;
    auto [it, inserted] = R().byName.emplace(t.Name, &t);
    if (!inserted && it->second != &t) {
        Log::Error("ComponentRegistry: two component classes are named " + t.Name + " (" + it->second->FullName +
                   " and " + t.FullName + "); templates can only name the first");
    }
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto it = R().byName.find(name);
    return it == R().byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    auto it = R().byType.find(type);
    return it == R().byType.end() ? nullptr : it->second.get();
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& [name, t] : R().byName) out.push_back(t);
    return out;
}

std::string ComponentRegistry::Demangle(const char* mangled) {
    int status = 0;
    char* s = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && s ? s : mangled;
    std::free(s);
    return out;
}

}  // namespace engine
