/*
 * Keeps the registered classes in one list, which Register fills through Insert and both Find
 * overloads scan from the front. Each entry has its own heap allocation, so pointers handed out
 * stay valid while later registrations grow the list.
 */
#include "engine/anim/StateMachineBehaviourRegistry.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::vector<std::unique_ptr<StateMachineBehaviourType>>& Types() {
    // Built on first use, so registrations run by static initialisers in other .cpp files cannot
    // come before the list exists.
    static std::vector<std::unique_ptr<StateMachineBehaviourType>> types;
    return types;
}

}  // namespace

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourType::Clone(
    const StateMachineBehaviour& prototype) const {
    auto copy = Create();
    CloneContext ctx;
    // FieldOwner takes a mutable pointer, hence the cast; the prototype is only the source of the
    // copy.
    CopyFields(*Fields, FieldOwner(const_cast<StateMachineBehaviour*>(&prototype)), FieldOwner(copy.get()),
               ctx);
    return copy;
}

void StateMachineBehaviourRegistry::Insert(StateMachineBehaviourType type, std::string_view qualifiedName) {
    RegisteredName names = DottedTypeName(qualifiedName);
    type.FullName = names.FullName;
    type.Name = names.Name;
    for (auto& existing : Types()) {
        if (existing->Name == type.Name && existing->Type != type.Type)
            Log::Error("state behaviour name \"" + type.Name + "\" is registered twice (" +
                       existing->FullName + " and " + type.FullName + ")");
        // Registering the same class again overwrites its entry in place, so pointers already
        // given out see the new data.
        if (existing->Type == type.Type) {
            *existing = std::move(type);
            return;
        }
    }
    Types().push_back(std::make_unique<StateMachineBehaviourType>(std::move(type)));
}

const StateMachineBehaviourType* StateMachineBehaviourRegistry::Find(std::string_view name) {
    for (auto& t : Types())
        if (t->Name == name) return t.get();
    return nullptr;
}

const StateMachineBehaviourType* StateMachineBehaviourRegistry::Find(std::type_index type) {
    for (auto& t : Types())
        if (t->Type == type) return t.get();
    return nullptr;
}

std::vector<const StateMachineBehaviourType*> StateMachineBehaviourRegistry::All() {
    std::vector<const StateMachineBehaviourType*> out;
    for (auto& t : Types()) out.push_back(t.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->Name < b->Name; });
    return out;
}

}  // namespace engine
