/*
 * Awake collects the scene's states and translations, and Start enters the initial state. Direct
 * switches by pointer or by type end in the first EnableState, which runs the hooks and the
 * broadcast. A translated switch is split in two: EnableStateWithTranslation parks the target and
 * its model, and RegisterTranslationComplete later hands them to that same EnableState. The
 * current state therefore changes only at the end of the passage.
 */
#include "framework/states/GameStates.h"

#include <typeinfo>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/flow/GameMessenger.h"

namespace Classes::Core::States {

void GameStates::EnableState(GameStateBase* state, const std::any& model) {
    if (!state) {
        engine::Log::Error("GameStates.EnableState(): no state passed");
        return;
    }
    // Entering the current state again is no restart: no hook runs, nothing is broadcast and the
    // model is dropped.
    if (state == currentState.get()) {
        engine::Log::Info("Duplicate state found");
        return;
    }
    if (GameStateBase* current = currentState.get()) {
        // The leave hook still sees the old state as current, while the enter hook below already
        // sees the new one, with previousState updated. If an enter hook switches on to another
        // state, that inner switch finishes first; the outer broadcast follows, and its listeners
        // find the inner state current.
        current->OnGameStateLeave();
        previousState = current;
    }
    currentState = state;
    state->OnGameStateEnter(model);
    GameMessenger::Broadcast(StateChangeEN);
}

void GameStates::EnableState(const StateType& stateType, const std::any& model) {
    GameStateBase* found = GetState(stateType.Exact);
    // The exact class wins even when a derived state stands earlier in the list.
    if (!found && stateType.Includes) {
        for (const auto& s : states) {
            if (s && stateType.Includes(*s)) {
                found = s.get();
                break;
            }
        }
    }
    if (!found) {
        engine::Log::Error("Wrong state type passed");
        return;
    }
    EnableState(found, model);
}

void GameStates::EnableStateWithTranslation(GameStateBase* state, GameStateTranslation* translation,
                                            const std::any& stateModel, const std::any& translationModel) {
    if (IsInTranslation()) return;
    if (!state || !translation) {
        engine::Log::Error("GameStates.EnableStateWithTranslation(): no state or no translation passed");
        return;
    }
    nextStateModel = stateModel;
    nextState = state;
    currentTranslation = translation;
    // Both ends are set before OnTranslationBegin, so that the translation can read them there,
    // while it is not yet enabled.
    translation->SetPreviousState(currentState.get());
    translation->SetNextState(state);
    translation->OnTranslationBegin(translationModel);
    translation->setEnabled(true);
    if (GameStateBase* current = currentState.get()) current->OnTranslationFromStateBegin();
    if (GameStateBase* target = nextState.get()) target->OnTranslationToStateBegin();
}

void GameStates::EnableStateWithTranslation(std::type_index stateType, std::type_index translationType,
                                            const std::any& stateModel, const std::any& translationModel) {
    GameStateBase* state = GetState(stateType);
    GameStateTranslation* translation = GetTranslation(translationType);
    if (state && translation) EnableStateWithTranslation(state, translation, stateModel, translationModel);
}

void GameStates::RegisterTranslationComplete(GameStateTranslation* translator) {
    // Also turns down a second report of the same passage, since the first one clears
    // currentTranslation.
    if (!translator || translator != currentTranslation.get()) {
        engine::Log::Error("RegisterTranslationComplete(): unexpected translator passed");
        return;
    }
    translator->setEnabled(false);
    // Cleared before the switch, or an enter hook that begins the next translation would be
    // refused as still in translation.
    currentTranslation.reset();
    // Taken out before the switch, so that a translation the entered state begins keeps its own model.
    std::any model = std::move(nextStateModel);
    nextStateModel.reset();
    EnableState(nextState.get(), model);
}

GameStateBase* GameStates::GetState(std::type_index type) const {
    for (const auto& ref : states) {
        GameStateBase* s = ref.get();
        // typeid on the dereferenced pointer gives the object's real class, so a state derived
        // from the wanted type does not match. The null test has to come first, as typeid throws
        // on a null pointer.
        if (s && std::type_index(typeid(*s)) == type) return s;
    }
    return nullptr;
}

GameStateTranslation* GameStates::GetTranslation(std::type_index type) const {
    for (const auto& ref : translations) {
        GameStateTranslation* t = ref.get();
        if (t && std::type_index(typeid(*t)) == type) return t;
    }
    return nullptr;
}

void GameStates::RefreshStates() {
    states.clear();
    for (GameStateBase* s : engine::FindObjectsOfType<GameStateBase>()) states.emplace_back(s);
}

void GameStates::EnableInitialState() {
    if (InitialState) EnableState(InitialState.get());
}

void GameStates::Awake() {
    RefreshStates();
    translations.clear();
    for (GameStateTranslation* t : engine::FindObjectsOfType<GameStateTranslation>())
        translations.emplace_back(t);
    // With no states at all InitialState stays empty, and EnableInitialState then does nothing.
    if (!InitialState && !states.empty()) InitialState = states.front();
}

void GameStates::Start() {
    EnableInitialState();
}

void GameStates::Describe(engine::FieldTable<GameStates>& t) {
    t.Field("InitialState", &GameStates::InitialState);
}

}  // namespace Classes::Core::States

TIPSY_COMPONENT(Classes::Core::States::GameStates);
