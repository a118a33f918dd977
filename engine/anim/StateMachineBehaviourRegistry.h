// The registry of state behaviour classes, by name as controller files write them, with their factories and
// field tables. Classes register from their .cpp with TIPSY_STATE_BEHAVIOUR, like components.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldTable.h"

namespace engine {

struct StateMachineBehaviourType {
    std::string Name;      // short class name, used in controller files
    std::string FullName;  // with its namespace, dotted
    std::function<std::unique_ptr<StateMachineBehaviour>()> Create;
    const FieldList* Fields = nullptr;
    // The object as its own class, which is what its field table reads and writes.
    std::function<void*(StateMachineBehaviour*)> FieldOwner;
    std::type_index Type = typeid(void);

    // A new instance with the fields of `prototype` (an instance of this class) copied over.
    std::unique_ptr<StateMachineBehaviour> Clone(const StateMachineBehaviour& prototype) const;
};

class StateMachineBehaviourRegistry {
public:
    static const StateMachineBehaviourType* Find(std::string_view name);
    static const StateMachineBehaviourType* Find(std::type_index type);
    static std::vector<const StateMachineBehaviourType*> All();

    template <class T>
    static bool Register(std::string_view qualifiedName);

private:
    static void Insert(StateMachineBehaviourType type, std::string_view qualifiedName);
};

template <class T>
bool StateMachineBehaviourRegistry::Register(std::string_view qualifiedName) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T> && std::is_default_constructible_v<T>);
    StateMachineBehaviourType t;
    t.Create = [] { return std::unique_ptr<StateMachineBehaviour>(new T()); };
    t.Fields = &FieldsOf<T>();
    t.FieldOwner = [](StateMachineBehaviour* b) -> void* { return static_cast<T*>(b); };
    t.Type = typeid(T);
    Insert(std::move(t), qualifiedName);
    return true;
}

}  // namespace engine

// Registers a state behaviour class under its qualified name: TIPSY_STATE_BEHAVIOUR(Classes::Impl::Walk).
#define TIPSY_STATE_BEHAVIOUR(Qualified)                                                       \
    [[maybe_unused]] static const bool TIPSY_CONCAT(tipsyStateBehaviourRegistered, __LINE__) = \
        ::engine::StateMachineBehaviourRegistry::Register<Qualified>(#Qualified)
