// Base of an animated passage between two states of a GameStates machine. The manager enables it when the
// passage begins and disables it when the translation reports completion; it is disabled while idle.
#pragma once

#include <any>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/states/GameStateBase.h"

namespace Classes::Core::States {

class GameStateTranslation : public engine::Behaviour {
public:
    GameStateBase* PreviousState() const { return previousState.get(); }
    void SetPreviousState(GameStateBase* state) { previousState = state; }
    GameStateBase* NextState() const { return nextState.get(); }
    void SetNextState(GameStateBase* state) { nextState = state; }

    // Call when the passage is over: the manager then enters NextState.
    virtual void OnTranslationComplete();
    // The passage begins; `model` is the caller's translation model, maybe empty.
    virtual void OnTranslationBegin(const std::any& /*model*/) {}

private:
    engine::Ref<GameStateBase> previousState;
    engine::Ref<GameStateBase> nextState;
};

}  // namespace Classes::Core::States
