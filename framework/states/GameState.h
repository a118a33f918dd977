// A state class that finds its own instance in the manager: GameState<MyState>::Instance().
#pragma once

#include "engine/core/Ref.h"
#include "framework/states/GameStateBase.h"

namespace Classes::Core::States {

template <class T>
class GameState : public GameStateBase {
public:
    static bool HasInstance() { return static_cast<bool>(instance); }
    // The remembered instance, else the manager's state of exactly this class (then remembered).
    static T* Instance() {
        if (!instance) instance = GetStateInstance<T>();
        return instance.get();
    }
    static void FetchInstance() { instance = GetStateInstance<T>(); }

private:
    static inline engine::Ref<T> instance;
};

}  // namespace Classes::Core::States
