// Base of every scene-wide service: Instance finds the one active component of T in the scene, or creates
// a bare one on a new object when there is none. The reference reads as absent once its object is destroyed.
// A service that is also some other kind of behaviour (an image effect) names that kind as Base.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace Classes::Core {

template <class T, class Base = engine::Behaviour>
class SingletonBehaviour : public Base {
public:
    using Base::Base;

    static T* Instance() {
        if (!_instance) _instance = engine::FindObjectOfType<T>();
        if (!_instance) {
            engine::GameObject* go = engine::CreateGameObject("GameObject");
            _instance = go->AddComponent<T>();
            go->setName("(singleton) " + engine::ComponentRegistry::Of<T>().FullName);
            engine::Log::Info("SingletonBehaviour: creating " + go->name());
        }
        return _instance.get();
    }

    // Whether an instance exists, looking it up (without creating one) when none is held.
    static bool IsExist() {
        if (_instance) return true;
        _instance = engine::FindObjectOfType<T>();
        return static_cast<bool>(_instance);
    }

private:
    static inline engine::Ref<T> _instance;
};

}  // namespace Classes::Core
