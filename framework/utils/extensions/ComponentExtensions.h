// Component helper of the core library: an object's component of a class, added when it has none.
#pragma once

#include "engine/core/GameObject.h"

namespace Classes::Core::Extensions {

// Null only for a null object.
template <class T>
T* GetOrAddComponent(engine::GameObject* object) {
    if (!object) return nullptr;
    if (T* existing = object->GetComponent<T>()) return existing;
    return object->AddComponent<T>();
}

// The component's own object is the one searched and extended.
template <class T>
T* GetOrAddComponent(engine::Component* component) {
    return component ? GetOrAddComponent<T>(component->gameObject()) : nullptr;
}

}  // namespace Classes::Core::Extensions
