// The scene's state machine: switches the current state at once or through a translation, calls the leave
// and enter hooks, broadcasts "GameStateChanged" after every switch, and enters the initial state before its
// first frame. States and translations are the active ones in the scene when the manager is created.
#pragma once

#include <any>
#include <typeindex>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "framework/flow/SingletonBehaviour.h"
#include "framework/states/GameStateBase.h"
#include "framework/states/GameStateTranslation.h"

namespace Classes::Core::States {

class GameStates : public SingletonBehaviour<GameStates> {
public:
    // A state class named at run time: its exact type, and whether a state is of it or derives from it.
    struct StateType {
        std::type_index Exact = typeid(void);
        bool (*Includes)(const GameStateBase&) = nullptr;

        template <class T>
        static StateType Of() {
            return {typeid(T), [](const GameStateBase& s) { return dynamic_cast<const T*>(&s) != nullptr; }};
        }
    };

    static constexpr const char* StateChangeEN = "GameStateChanged";

    engine::Ref<GameStateBase> InitialState;  // when empty, the first state found

    GameStateBase* CurrentState() const { return currentState.get(); }
    void SetCurrentState(GameStateBase* state) { currentState = state; }
    // The state before the last switch.
    GameStateBase* PreviousState() const { return previousState.get(); }
    void SetPreviousState(GameStateBase* state) { previousState = state; }
    const std::vector<engine::Ref<GameStateBase>>& States() const { return states; }
    void SetStates(std::vector<engine::Ref<GameStateBase>> value) { states = std::move(value); }
    const std::vector<engine::Ref<GameStateTranslation>>& Translations() const { return translations; }
    void SetTranslations(std::vector<engine::Ref<GameStateTranslation>> value) {
        translations = std::move(value);
    }
    bool IsInTranslation() const { return static_cast<bool>(currentTranslation); }

    // Leaves the current state and enters `state` at once.
    void EnableState(GameStateBase* state, const std::any& model = {});
    // The first state of exactly that class, else the first of a class derived from it.
    void EnableState(const StateType& stateType, const std::any& model = {});
    template <class T>
    void EnableState(const std::any& model = {}) {
        EnableState(StateType::Of<T>(), model);
    }

    // Begins `translation` towards `state`; the current state stays current until the translation completes.
    // Dropped while another translation runs.
    void EnableStateWithTranslation(GameStateBase* state, GameStateTranslation* translation,
                                    const std::any& stateModel = {}, const std::any& translationModel = {});
    // Both looked up by exact class; nothing happens unless both are found.
    void EnableStateWithTranslation(std::type_index stateType, std::type_index translationType,
                                    const std::any& stateModel = {}, const std::any& translationModel = {});
    template <class TState, class TTranslation>
    void EnableStateWithTranslation(const std::any& stateModel = {}, const std::any& translationModel = {}) {
        EnableStateWithTranslation(typeid(TState), typeid(TTranslation), stateModel, translationModel);
    }

    // Called by the running translation when it is over.
    void RegisterTranslationComplete(GameStateTranslation* translator);

    // The first of States (Translations) whose exact class is the given one, or null.
    GameStateBase* GetState(std::type_index type) const;
    template <class T>
    T* GetState() const {
        return static_cast<T*>(GetState(typeid(T)));
    }
    GameStateTranslation* GetTranslation(std::type_index type) const;
    template <class T>
    T* GetTranslation() const {
        return static_cast<T*>(GetTranslation(typeid(T)));
    }

    // Collects States again from the active objects of the scene.
    void RefreshStates();
    void EnableInitialState();

    void Awake() override;
    void Start() override;

    static void Describe(engine::FieldTable<GameStates>& t);

private:
    engine::Ref<GameStateBase> currentState;
    engine::Ref<GameStateBase> previousState;
    std::vector<engine::Ref<GameStateBase>> states;
    std::vector<engine::Ref<GameStateTranslation>> translations;
    engine::Ref<GameStateTranslation> currentTranslation;  // the translation in progress
    std::any nextStateModel;                               // handed to nextState once the translation is over
    engine::Ref<GameStateBase> nextState;
};

}  // namespace Classes::Core::States
