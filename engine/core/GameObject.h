// A scene object: a name, an active flag, a layer, a Transform and its components. Objects live in a Scene,
// which owns them; objects with no scene are prototypes (template contents) and receive no lifecycle calls.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const override { return objectName; }
    void setName(std::string n) { objectName = std::move(n); }
    int layer() const { return objectLayer; }
    void setLayer(int layer) { objectLayer = layer; }
    const std::string& tag() const { return objectTag; }
    void setTag(std::string t) { objectTag = std::move(t); }
    bool CompareTag(std::string_view t) const { return objectTag == t; }

    Transform* transform() const { return transformComponent; }
    Scene* scene() const { return owningScene; }

    bool activeSelf() const { return active; }
    bool activeInHierarchy() const { return activeInTree; }
    void SetActive(bool value);
    // Destroy has been asked for; the object still exists until the end of the frame.
    bool IsDestroying() const { return destroyRequested; }

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(ComponentRegistry::Of<T>(), std::make_unique<T>()));
    }
    // Adds a component of a registered class by type; null for abstract classes.
    Component* AddComponent(const ComponentType& type);
    Component* AddComponent(const ComponentType& type, std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // Goes up whenever a component is added to or removed from this object, for caches of its components.
    unsigned long componentsVersion() const { return componentChanges; }

private:
    friend class Scene;
    friend class Transform;
    // Lifecycle bookkeeping for this object and its children after a change of state.
    void RefreshActiveInHierarchy();

    std::string objectName;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool active = true;
    bool activeInTree = true;
    bool destroyRequested = false;
    bool live = false;  // lifecycle calls reach it: in a live scene and fully built
    size_t sceneIndex = 0;
    Scene* owningScene = nullptr;
    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    unsigned long componentChanges = 0;
};

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {

namespace detail {
template <class T>
T* CastComponent(Component* c) {
    if (!c->type().template IsA<T>(c)) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components) {
        if (auto* t = detail::CastComponent<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components)
        if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInTree) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transformComponent->Children()) {
        if (auto* t = child->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInTree) return out;
    auto own = GetComponents<T>();
    out.insert(out.end(), own.begin(), own.end());
    for (Transform* child : transformComponent->Children()) {
        auto sub = child->gameObject()->template GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transformComponent; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInTree) continue;
        if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const Transform* t = transformComponent; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInTree) continue;
        auto own = go->GetComponents<T>();
        out.insert(out.end(), own.begin(), own.end());
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine

#include "engine/core/FieldCodecs.h"
