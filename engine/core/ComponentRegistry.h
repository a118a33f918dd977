// The registry of component classes: name, factory, field table, execution order and which phases a
// class ticks in. Classes register from their .cpp with TIPSY_COMPONENT; templates name them by Name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

namespace engine {

// "Classes::Core::GameScheduler" as the dotted full name "Classes.Core.GameScheduler" and the short name
// "GameScheduler", as registries of classes name them.
struct RegisteredName {
    std::string FullName;
    std::string Name;
};
RegisteredName DottedTypeName(std::string_view qualifiedName);

struct ComponentOptions {
    int ExecutionOrder = 0;  // lower runs first in every phase
};

namespace detail {
template <class T>
inline constexpr char TypeKey = 0;
}  // namespace detail

struct ComponentType {
    std::string Name;      // short class name, used in templates
    std::string FullName;  // with its namespace, dotted: "Classes.Core.GameScheduler"
    int ExecutionOrder = 0;
    bool TicksUpdate = false, TicksLateUpdate = false, TicksFixedUpdate = false;
    bool IsTransform = false;
    std::function<std::unique_ptr<Component>()> Create;  // empty for abstract classes
    const FieldList* Fields = nullptr;
    std::type_index Type = typeid(void);

    // Whether components of this class are (or derive from) T. dynamic_cast is slow on misses, and look-ups
    // such as GetComponent run often, so each class remembers its answers.
    template <class T>
    bool IsA(const Component* instance) const {
        const void* key = &detail::TypeKey<T>;
        for (auto& [k, v] : isACache)
            if (k == key) return v;
        bool answer = dynamic_cast<const T*>(instance) != nullptr;
        isACache.emplace_back(key, answer);
        return answer;
    }

private:
    mutable std::vector<std::pair<const void*, bool>> isACache;
};

class ComponentRegistry {
public:
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    static std::vector<const ComponentType*> All();

    template <class T>
    static const ComponentType& Of();

    template <class T>
    static bool Register(std::string_view qualifiedName, ComponentOptions options = {});

private:
    static ComponentType& Insert(std::type_index type);
    static void SetNames(ComponentType& t, std::string_view qualifiedName);
    static std::string Demangle(const char* mangled);
};

template <class T>
const ComponentType& ComponentRegistry::Of() {
    static const ComponentType& type = [] () -> const ComponentType& {
        if (auto* existing = Find(std::type_index(typeid(T)))) return *existing;
        Register<T>(Demangle(typeid(T).name()));
        return *Find(std::type_index(typeid(T)));
    }();
    return type;
}

template <class T>
bool ComponentRegistry::Register(std::string_view qualifiedName, ComponentOptions options) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType& t = Insert(std::type_index(typeid(T)));
    SetNames(t, qualifiedName);
    t.ExecutionOrder = options.ExecutionOrder;
    t.IsTransform = std::is_same_v<T, Transform>;
    t.TicksUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    t.TicksLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    t.TicksFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        t.Create = [] { return std::unique_ptr<Component>(new T()); };
    }
    t.Fields = &FieldsOf<T>();
    return true;
}

}  // namespace engine

#define TIPSY_CONCAT_INNER(a, b) a##b
#define TIPSY_CONCAT(a, b) TIPSY_CONCAT_INNER(a, b)
// Registers a component class under its qualified name: TIPSY_COMPONENT(Classes::Core::GameScheduler).
#define TIPSY_COMPONENT(Qualified, ...)                                                               \
    [[maybe_unused]] static const bool TIPSY_CONCAT(tipsyComponentRegistered, __LINE__) =              \
        ::engine::ComponentRegistry::Register<Qualified>(#Qualified __VA_OPT__(, ) __VA_ARGS__)
