/*
 * Builds a scene object around its Transform and keeps its active state and component list. The
 * constructor puts the Transform first in the list, and AddComponent refuses another. With an
 * owning Scene, changes of state and new components are reported to it; without one, the object
 * only updates its own fields.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : objectName(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->owner = this;
    t->componentType = &ComponentRegistry::Of<Transform>();
    transformComponent = t.get();
    components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
    if (active == value) return;
    active = value;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* p = transformComponent->parent();
    // Under an inactive parent, setting active to true still gives false here, so the call ends
    // without notifying the scene.
    bool now = active && (!p || p->gameObject()->activeInTree);
    if (now == activeInTree) return;
    if (owningScene) {
        if (now) owningScene->OnActivated(this);
        else owningScene->OnDeactivated(this);
    } else {
        activeInTree = now;
    }
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.Create) {
        Log::Error("AddComponent: " + type.Name + " cannot be created (abstract class)");
        return nullptr;
    }
    return AddComponent(type, type.Create());
}

Component* GameObject::AddComponent(const ComponentType& type, std::unique_ptr<Component> component) {
    // The cast also catches a Transform passed in under another type's descriptor.
    if (type.IsTransform || dynamic_cast<Transform*>(component.get())) {
        Log::Error("AddComponent: " + objectName + " already has its Transform");
        return nullptr;
    }
    Component* c = component.get();
    c->owner = this;
    c->componentType = &type;
    components.push_back(std::move(component));
    ++componentChanges;
    if (owningScene) owningScene->OnComponentAdded(c);
    return c;
}

}  // namespace engine
