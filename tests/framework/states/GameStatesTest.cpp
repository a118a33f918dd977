// The state machine: the initial state before the first frame, per-frame hooks of the current state only,
// switching by instance and by type (exact class first, then derived), translations with their hook order,
// dropped second requests and double completions, and the "GameStateChanged" broadcast.
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "framework/flow/GameMessenger.h"
#include "framework/states/GameState.h"
#include "framework/states/GameStates.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using Classes::Core::EventHandler;
using Classes::Core::GameMessenger;
using namespace Classes::Core::States;

namespace {

// Checks the state machine by comparing ordered lists of hook calls. The recording states and the
// fade translation append a line per hook to one recorder, which the fixture owns and they reach
// through the global pointer `calls`, so hooks may run only while a fixture is alive. A test adds
// states and translations first and the manager afterwards, lets the initial state enter by a
// frame or by EnableInitialState(), clears the recorder and then makes the switch it is about.
// Broadcasts are counted separately in `changes`, which shows whether a request really changed the
// state.
tipsy::test::CallRecorder* calls = nullptr;

// Shows which model reached a hook: an int 5 gives "5", an empty model "-", and a value of another
// type "?". The pointer form of any_cast returns null on a type mismatch instead of throwing.
std::string ModelText(const std::any& model) {
    if (const int* v = std::any_cast<int>(&model)) return std::to_string(*v);
    return model.has_value() ? "?" : "-";
}

// Self is handed on to GameState, so MenuState and PlayState have different bases and
// GameState<MenuState>::Instance() is separate from GameState<PlayState>::Instance().
template <class Self>
class RecordingState : public GameState<Self> {
public:
    // Prefix of the recorded lines. AddState() sets it only after AddComponent() has returned.
    std::string Label = "state";
    void OnTranslationToStateBegin() override { calls->Add(Label + ".ToBegin"); }
    void OnTranslationFromStateBegin() override { calls->Add(Label + ".FromBegin"); }
    void OnGameStateEnter(const std::any& model) override {
        calls->Add(Label + ".Enter(" + ModelText(model) + ")");
    }
    void OnGameStateLeave() override { calls->Add(Label + ".Leave"); }
    void OnGameStateUpdate() override { calls->Add(Label + ".Update"); }
};

class MenuState : public RecordingState<MenuState> {};
class PlayState : public RecordingState<PlayState> {};
// Found when PlayState is asked for and no state is exactly a PlayState.
class SoberPlayState : public PlayState {};

class FadeTranslation : public GameStateTranslation {
public:
    void OnTranslationBegin(const std::any& model) override {
        // The enabled flag is recorded at the moment of the call, because the order matters: the
        // translation is still disabled here and is enabled by the time the request returns.
        calls->Add("Fade.Begin(" + ModelText(model) + ") enabled=" + (enabled() ? "yes" : "no"));
    }
};
class WipeTranslation : public GameStateTranslation {};

class StatesTest : public tipsy::test::SceneTest {
protected:
    // Members are constructed before this body runs, so the recorder and the handler exist when
    // they are handed out.
    StatesTest() {
        calls = &recorder;
        GameMessenger::AddEventListener(GameStates::StateChangeEN, changed);
    }
    // The body runs before the members are destroyed, so the handler is unregistered while
    // `changes`, which it writes through `this`, still exists.
    ~StatesTest() override {
        GameMessenger::RemoveEventListener(GameStates::StateChangeEN, changed);
        calls = nullptr;
    }

    // T must have a Label, as RecordingState does. The object gets the same name, so a state can
    // also be recognised by its object.
    template <class T>
    T* AddState(const std::string& label) {
        auto* s = scene.CreateGameObject(label)->AddComponent<T>();
        s->Label = label;
        return s;
    }
    template <class T>
    T* AddTranslation() {
        auto* t = scene.CreateGameObject("Translation")->AddComponent<T>();
        t->setEnabled(false);  // idle translations wait disabled
        return t;
    }
    // The manager collects what is in the scene when it is created.
    GameStates* AddManager() { return scene.CreateGameObject("States")->AddComponent<GameStates>(); }

    tipsy::test::CallRecorder recorder;
    int changes = 0;
    // The same handler object is passed for adding and for removing the listener.
    EventHandler<> changed = [this] { ++changes; };
};

}  // namespace

TEST_F(StatesTest, TheFirstStateIsEnteredBeforeTheFirstFrameAndOnlyTheCurrentOneUpdates) {
    AddState<MenuState>("Menu");
    auto* play = AddState<PlayState>("Play");
    GameStates* states = AddManager();
    // Both states are collected as soon as the manager is added, yet no hook has run: entering
    // waits for the frame.
    ASSERT_EQ(states->States().size(), 2u);
    EXPECT_TRUE(recorder.Calls.empty());

    Step(1);
    // Enter and the first Update fall in the same frame, and the initial state gets an empty
    // model, hence "-".
    EXPECT_EQ(recorder.Calls, (std::vector<std::string>{"Menu.Enter(-)", "Menu.Update"}));
    EXPECT_EQ(changes, 1);

    recorder.Clear();
    // The 5 travels as the model to Play's Enter. The two frames that follow give Play two updates
    // and Menu none.
    states->EnableState(play, 5);
    Step(2);
    EXPECT_EQ(recorder.Calls,
              (std::vector<std::string>{"Menu.Leave", "Play.Enter(5)", "Play.Update", "Play.Update"}));
    EXPECT_EQ(states->PreviousState(), GameState<MenuState>::Instance());
    EXPECT_TRUE(play->IsEnabled());
    // Entering the initial state counts as a change too: one for Menu, one for Play.
    EXPECT_EQ(changes, 2);
}

TEST_F(StatesTest, ADesignerSetInitialStateWins) {
    AddState<MenuState>("Menu");
    auto* play = AddState<PlayState>("Play");
    // The object is staged so that InitialState can be set before Commit() brings the manager to
    // life. Play is added second, so it could not come first by scene order.
    GameObject* holder = scene.CreateStaged("States");
    holder->AddComponent<GameStates>()->InitialState = play;
    scene.Commit(holder);
    Step(1);
    EXPECT_EQ(recorder.Calls.front(), "Play.Enter(-)");
}

TEST_F(StatesTest, TheInitialStateOfATemplateFollowsTheCopy) {
    // The template lives in a scene of its own, so its states are not among those of the test's
    // scene.
    Scene store(Scene::Kind::PrototypeStore);
    GameObject* root = store.CreateStaged("Machine");
    auto* menu = store.CreateStaged("Menu", root->transform())->AddComponent<MenuState>();
    auto* play = store.CreateStaged("Play", root->transform())->AddComponent<PlayState>();
    menu->Label = "Menu";
    play->Label = "Play";
    // The reference points at a child inside the template, which is what makes copying it
    // interesting: the copy must refer to its own child.
    root->AddComponent<GameStates>()->InitialState = play;

    GameObject* copy = scene.Instantiate(root);
    GameStates* states = copy->GetComponent<GameStates>();
    ASSERT_NE(states, nullptr);
    ASSERT_NE(states->InitialState.get(), nullptr);
    // The parent tells the two apart: a reference left on the template would have the template's
    // root as parent, not the copy.
    EXPECT_EQ(states->InitialState->gameObject()->transform()->parent(), copy->transform());
    Step(1);
    EXPECT_EQ(states->CurrentState(), states->InitialState.get());
    EXPECT_EQ(states->CurrentState()->gameObject()->name(), "Play");
}

TEST_F(StatesTest, SwitchingToTheCurrentStateIsLoggedAndCallsNoHook) {
    auto* menu = AddState<MenuState>("Menu");
    GameStates* states = AddManager();
    // Enters Menu without a frame. The recorder and the counter are reset afterwards, so whatever
    // they hold later comes from the repeated requests.
    states->EnableInitialState();
    recorder.Clear();
    changes = 0;

    states->EnableState(menu);
    states->EnableState<MenuState>();
    // One message for the request by instance and one for the request by type.
    EXPECT_EQ(log.Count("Duplicate state found"), 2);
    EXPECT_TRUE(recorder.Calls.empty());
    EXPECT_EQ(changes, 0);
}

TEST_F(StatesTest, ATypeFindsItsExactClassFirstThenADerivedOne) {
    AddState<MenuState>("Menu");
    auto* sober = AddState<SoberPlayState>("Sober");
    GameStates* states = AddManager();
    states->EnableInitialState();

    // No state is exactly a PlayState yet, so the derived SoberPlayState is taken.
    states->EnableState<PlayState>(1);
    EXPECT_EQ(states->CurrentState(), sober);
    EXPECT_EQ(states->GetState<PlayState>(), nullptr);  // exact class only
    EXPECT_EQ(states->GetState<SoberPlayState>(), sober);

    auto* plain = AddState<PlayState>("Plain");
    // Plain was added after the manager had collected its states, so without this refresh the
    // request below would not find it.
    states->RefreshStates();
    states->EnableState<PlayState>(2);
    // Sober also matches PlayState and was added earlier, but the exact class wins.
    EXPECT_EQ(states->CurrentState(), plain);

    recorder.Clear();
    // A translation type names no state. The request is logged and the current state stays,
    // without a Leave.
    states->EnableState(GameStates::StateType::Of<FadeTranslation>());
    EXPECT_TRUE(log.Contains("Wrong state type passed"));
    EXPECT_EQ(states->CurrentState(), plain);
    EXPECT_TRUE(recorder.Calls.empty());
}

TEST_F(StatesTest, ATranslationRunsBetweenTheStatesAndASecondRequestIsDropped) {
    auto* menu = AddState<MenuState>("Menu");
    auto* play = AddState<PlayState>("Play");
    auto* fade = AddTranslation<FadeTranslation>();
    AddTranslation<WipeTranslation>();
    GameStates* states = AddManager();
    ASSERT_EQ(states->Translations().size(), 2u);
    // Enters Menu, so that the translation has a state to come from.
    Step(1);
    recorder.Clear();
    changes = 0;

    // The first number is the model of the new state and the second that of the translation: 8
    // shows up in Fade.Begin at once, 7 in Play.Enter only on completion.
    states->EnableStateWithTranslation<PlayState, FadeTranslation>(7, 8);
    EXPECT_EQ(recorder.Calls,
              (std::vector<std::string>{"Fade.Begin(8) enabled=no", "Menu.FromBegin", "Play.ToBegin"}));
    EXPECT_TRUE(states->IsInTranslation());
    EXPECT_TRUE(fade->enabled());
    EXPECT_EQ(fade->PreviousState(), menu);
    EXPECT_EQ(fade->NextState(), play);

    // Dropped: another translation and another target, while the first runs.
    states->EnableStateWithTranslation(menu, states->GetTranslation<WipeTranslation>(), 9);
    // Wipe was never started. The completion below still leads to Play with model 7, so the
    // dropped request left no trace of Menu or 9.
    EXPECT_FALSE(states->GetTranslation<WipeTranslation>()->enabled());

    recorder.Clear();
    Step(1);
    EXPECT_EQ(recorder.Calls, (std::vector<std::string>{"Menu.Update"}));  // still current until completion
    EXPECT_EQ(changes, 0);

    recorder.Clear();
    // Completion performs the actual switch: Menu leaves, Play enters with the model kept since
    // the request, and the translation is disabled again.
    fade->OnTranslationComplete();
    EXPECT_EQ(recorder.Calls, (std::vector<std::string>{"Menu.Leave", "Play.Enter(7)"}));
    EXPECT_FALSE(states->IsInTranslation());
    EXPECT_FALSE(fade->enabled());
    EXPECT_EQ(states->CurrentState(), play);
    EXPECT_EQ(changes, 1);

    // Completing again is not expected: reported, and nothing is entered.
    recorder.Clear();
    fade->OnTranslationComplete();
    EXPECT_TRUE(log.Contains("RegisterTranslationComplete(): unexpected translator passed"));
    EXPECT_TRUE(recorder.Calls.empty());
    EXPECT_EQ(changes, 1);
}

TEST_F(StatesTest, ATranslationByTypeNeedsBothTheStateAndTheTranslation) {
    AddState<MenuState>("Menu");
    AddState<PlayState>("Play");
    GameStates* states = AddManager();
    Step(1);
    recorder.Clear();
    // The state exists but no FadeTranslation does, so nothing starts. It does not fall back to
    // switching without a translation.
    states->EnableStateWithTranslation<PlayState, FadeTranslation>();
    EXPECT_FALSE(states->IsInTranslation());
    EXPECT_TRUE(recorder.Calls.empty());
    // The wrong translator is reported even when none runs.
    auto* stray = AddTranslation<FadeTranslation>();
    states->RegisterTranslationComplete(stray);
    // A count of one also shows that the failed request above did not log this message.
    EXPECT_EQ(log.Count("RegisterTranslationComplete(): unexpected translator passed"), 1);
}

TEST_F(StatesTest, AStateClassFindsItsInstanceThroughTheManager) {
    AddManager();
    // Finding nothing is not remembered: the same call succeeds further down, once a state has
    // been collected.
    EXPECT_EQ(GameState<PlayState>::Instance(), nullptr);
    auto* play = AddState<PlayState>("Play");
    GameStates::Instance()->RefreshStates();
    // Must come before the next Instance() call. The refresh alone does not set the instance; the
    // lookup in Instance() does, and HasInstance() reports only the result of that.
    EXPECT_FALSE(GameState<PlayState>::HasInstance());
    EXPECT_EQ(GameState<PlayState>::Instance(), play);
    EXPECT_TRUE(GameState<PlayState>::HasInstance());
    EXPECT_EQ(GameStateBase::GetStateInstance<PlayState>(), play);
}
