// Base of the states of a GameStates machine: hooks for entering and leaving, for translations into and out
// of the state, and a per-frame hook that runs only while the state is the manager's current one.
#pragma once

#include <any>
#include <typeindex>

#include "engine/core/Behaviour.h"

namespace Classes::Core::States {

class GameStateBase : public engine::Behaviour {
public:
    // A translation towards this state has begun; it is not current yet.
    virtual void OnTranslationToStateBegin() {}
    // A translation away from this (still current) state has begun.
    virtual void OnTranslationFromStateBegin() {}
    // This state has just become current; `model` is whatever the caller handed through, maybe empty.
    virtual void OnGameStateEnter(const std::any& /*model*/) {}
    virtual void OnGameStateLeave() {}
    // Every frame while this state is current.
    virtual void OnGameStateUpdate() {}

    // The per-frame step: OnGameStateUpdate while current. Override the hook, not this.
    void Update() override;

    // This state is the manager's CurrentState.
    bool IsEnabled() const;

    // The first state in the manager's States whose exact class is T, or null.
    template <class T>
    static T* GetStateInstance() {
        return static_cast<T*>(FindStateOfExactType(typeid(T)));
    }

private:
    static GameStateBase* FindStateOfExactType(std::type_index type);
};

}  // namespace Classes::Core::States
