// Base of every component: belongs to one GameObject and receives the lifecycle calls the scene makes.
// Override only what the component needs; the scene ticks only components that override a phase.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ComponentType;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    const std::string& name() const override;
    const ComponentType& type() const { return *componentType; }

    // Behaviours have an enabled flag; other components are always enabled.
    virtual bool IsBehaviour() const { return false; }
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Lifecycle, called by the scene. Awake once, when the object is first active; Start before the first
    // Update; OnEnable/OnDisable on every change of isActiveAndEnabled; OnDestroy once, if Awake ran.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Called when the application loses focus or is minimised (true) and when it comes back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Contacts, delivered after the physics step that found them.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner = nullptr;
    const ComponentType* componentType = nullptr;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable ran more recently than OnDisable
    bool destroyRequested = false;
    bool inTickLists = false;  // present in the scene's per-phase lists (maybe as a stale entry)
    bool ticking = false;      // enabled for the per-phase lists
};

}  // namespace engine
