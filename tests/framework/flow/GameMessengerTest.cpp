// The messenger: handlers in order of addition, broadcasts that reach only handlers of exactly their
// argument types, removal by identity, object-scoped tables, delayed listeners, ClearTable and the messenger
// component's lifecycle.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/flow/GameMessenger.h"
#include "framework/flow/GenericEventArgs.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using Classes::Core::EventHandler;
using Classes::Core::GameMessenger;
using Classes::Core::GenericEventArgs;

namespace {

// The global table outlives every test: each test names its own events and takes its global listeners out
// again before the scene goes (the scene's teardown may clear the tables and so broadcast).
class MessengerTest : public tipsy::test::SceneTest {
protected:
    // This body runs before calls and the scene fixture are destroyed, so handlers that captured
    // this leave the global table while the fixture they point to is still whole.
    ~MessengerTest() override {
        for (auto& remove : removals) remove();
    }

    // Adds a global listener and queues its removal. The queued closure keeps a copy of the
    // handler because removal goes by identity: a copy still counts as the same handler, while a
    // second lambda with the same code would match nothing. Listeners added without this helper
    // must be removed by the test itself or belong to an object's table.
    template <class... A>
    EventHandler<A...> Listen(const std::string& eventName, EventHandler<A...> handler) {
        GameMessenger::AddEventListener(eventName, handler);
        removals.push_back([eventName, handler] { GameMessenger::RemoveEventListener(eventName, handler); });
        return handler;
    }
    // Each call makes a new handler, so two notes with the same text are different handlers to
    // RemoveEventListener. A test that wants to remove one has to keep it in a variable.
    EventHandler<> Note(std::string s) {
        return [this, s] { calls.push_back(s); };
    }

    std::vector<std::string> calls;
    std::vector<std::function<void()>> removals;
};

}  // namespace

TEST_F(MessengerTest, HandlersRunInOrderOfAddition) {
    Listen("Order.A", Note("first"));
    Listen("Order.A", Note("second"));
    GameMessenger::Broadcast("Order.A");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(MessengerTest, ABroadcastReachesOnlyHandlersOfExactlyItsArgumentTypes) {
    Listen("Sig.Int", EventHandler<int>([this](int v) { calls.push_back("int " + std::to_string(v)); }));
    Listen("Sig.Four",
           EventHandler<std::string, float, int, bool>([this](const std::string& s, float f, int i, bool b) {
               calls.push_back(s + " " + std::to_string(static_cast<int>(f)) + " " + std::to_string(i) +
                               (b ? " yes" : " no"));
           }));
    Listen("Sig.Args", EventHandler<GenericEventArgs<float>>([this](const GenericEventArgs<float>& e) {
               calls.push_back(std::to_string(e.Data));
           }));

    GameMessenger::Broadcast("Sig.Int");        // too few
    GameMessenger::Broadcast("Sig.Int", 1, 2);  // too many
    // The argument types are deduced from the call, so 3L makes this a broadcast of long. It is
    // not converted to the handler's int, and neither is the float below. A mismatch is dropped
    // without calling anything.
    GameMessenger::Broadcast("Sig.Int", 3L);    // another type
    GameMessenger::Broadcast("Sig.Int", 4.0f);
    GameMessenger::Broadcast("Sig.Four", std::string("x"), 2.0f, 3);  // one short
    GameMessenger::Broadcast("Sig.Missing", 5);
    EXPECT_TRUE(calls.empty());

    GameMessenger::Broadcast("Sig.Int", 7);
    // The types are spelled out because a bare "x" would be deduced as a character pointer and
    // miss the std::string handler.
    GameMessenger::Broadcast<std::string, float, int, bool>("Sig.Four", "x", 2.0f, 3, true);
    GameMessenger::Broadcast("Sig.Args", GenericEventArgs<float>(0.5f));
    // The float inside the event args prints as 0.500000 because std::to_string writes six
    // decimals. In the four-argument handler 2.0f is cast to int first and so prints as 2.
    EXPECT_EQ(calls, (std::vector<std::string>{"int 7", "x 2 3 yes", "0.500000"}));
}

TEST_F(MessengerTest, AHandlerOfAnotherSignatureIsRefusedWithAnError) {
    Listen("Mix.A", Note("plain"));
    // The first handler fixes the signature of the entry. This one is refused and never stored, so
    // it is added directly and has no removal queued.
    GameMessenger::AddEventListener("Mix.A", EventHandler<int>([this](int) { calls.push_back("int"); }));
    EXPECT_TRUE(
        log.Contains("GameMessenger: cannot add a handler of void (int) on event \"Mix.A\", which holds "
                     "handlers of void ()"));
    EXPECT_EQ(GameMessenger::GetDelegate("Mix.A").Count(), 1u);
    GameMessenger::Broadcast("Mix.A");
    // The refused handler left the entry as it was, so an int broadcast finds only a handler
    // without arguments and calls nothing.
    GameMessenger::Broadcast("Mix.A", 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"plain"}));
}

TEST_F(MessengerTest, RemovalTakesTheLastOccurrenceOfThatVeryHandler) {
    EventHandler<> a = Note("a");
    EventHandler<> b = Note("b");
    GameMessenger::AddEventListener("Rm.A", a);
    GameMessenger::AddEventListener("Rm.A", b);
    GameMessenger::AddEventListener("Rm.A", a);
    GameMessenger::RemoveEventListener("Rm.A", Note("a"));  // same code, another handler: nothing
    // The list is a, b, a. Taking out the last a leaves a, b; taking out the first would leave b,
    // a, which the expected order below rules out.
    GameMessenger::RemoveEventListener("Rm.A", a);
    GameMessenger::Broadcast("Rm.A");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    GameMessenger::RemoveEventListener("Rm.A", a);
    GameMessenger::RemoveEventListener("Rm.A", b);
    EXPECT_TRUE(GameMessenger::GetDelegate("Rm.A").IsEmpty());
    calls.clear();
    GameMessenger::Broadcast("Rm.A");
    EXPECT_TRUE(calls.empty());

    // The emptied entry takes a handler of any signature again.
    Listen("Rm.A", EventHandler<int>([this](int v) { calls.push_back(std::to_string(v)); }));
    GameMessenger::Broadcast("Rm.A", 9);
    EXPECT_EQ(calls, (std::vector<std::string>{"9"}));
    // The int handler was accepted on an event that used to hold handlers without arguments, so
    // emptying the entry also forgot its signature. Otherwise the refusal would have logged an
    // error here.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(MessengerTest, ObjectTablesAreSeparateFromEachOtherAndFromTheGlobalOne) {
    GameObject* one = scene.CreateGameObject("One");
    GameObject* two = scene.CreateGameObject("Two");
    GameMessenger::AddEventListener(*one, "Obj.A", Note("one"));
    // Given a bare lambda, AddEventListener returns the handler it built from it. Keep that value,
    // since the removal further down can only match this handler.
    auto typed =
        GameMessenger::AddEventListener(*two, "Obj.A", [this](const std::string& s) { calls.push_back(s); });

    // Neither call may reach anyone: the global table has no Obj.A listener, and the handler on
    // two wants a string while this broadcast carries no argument.
    GameMessenger::Broadcast("Obj.A");
    GameMessenger::Broadcast(*two, "Obj.A");
    EXPECT_TRUE(calls.empty());
    GameMessenger::Broadcast(*one, "Obj.A");
    GameMessenger::Broadcast(*two, "Obj.A", std::string("two"));
    EXPECT_EQ(calls, (std::vector<std::string>{"one", "two"}));

    GameMessenger::RemoveEventListener(*two, "Obj.A", typed);
    EXPECT_TRUE(GameMessenger::GetDelegate(*two, "Obj.A").IsEmpty());
    EXPECT_EQ(GameMessenger::GetDelegate(*one, "Obj.A").Count(), 1u);

    // A destroyed object's table is unreachable: no later object takes its place.
    scene.DestroyImmediate(one);
    // Created only after One is gone, so that a table wrongly passed on to a new object would show
    // up as "one" in calls.
    GameObject* three = scene.CreateGameObject("Three");
    calls.clear();
    GameMessenger::Broadcast(*three, "Obj.A");
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessengerTest, ClearTableDropsObjectListenersAndTellsTheGlobalClearListeners) {
    int clears = 0;
    // The handler refers to a local that is gone by the time the fixture is destroyed. The queued
    // removal only takes it out and does not call it, but it has to happen before the scene's
    // teardown can broadcast a clear.
    Listen(GameMessenger::EventHandlerClearEN, EventHandler<>([&] { ++clears; }));
    Listen("Clear.Global", Note("global"));
    GameObject* go = scene.CreateGameObject("Listener");
    GameMessenger::AddEventListener(*go, "Clear.Obj", Note("object"));

    GameMessenger::ClearTable();
    GameMessenger::ClearTable();
    EXPECT_EQ(clears, 2);  // every clear, and the listener survives it
    // The object's table was dropped by the clear and the global one was kept, so of these two
    // broadcasts only the second adds to calls.
    GameMessenger::Broadcast(*go, "Clear.Obj");
    GameMessenger::Broadcast("Clear.Global");
    EXPECT_EQ(calls, (std::vector<std::string>{"global"}));
}

TEST_F(MessengerTest, TheComponentClearsWhenCreatedDisabledOrDestroyedButNotWhenItsObjectIsDeactivated) {
    int clears = 0;
    Listen(GameMessenger::EventHandlerClearEN, EventHandler<>([&] { ++clears; }));
    GameObject* holder = scene.CreateGameObject("Messenger");
    auto* messenger = holder->AddComponent<GameMessenger>();
    EXPECT_EQ(clears, 1);

    // Deactivating the holder leaves the component's own enabled flag set, and the count stays at
    // 1. Only setEnabled(false) below counts as a disable that clears.
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_EQ(clears, 1);

    messenger->setEnabled(false);
    EXPECT_EQ(clears, 2);
    messenger->setEnabled(true);

    GameObject* go = scene.CreateGameObject("Listener");
    // Added after the last clear so far, so only the one caused by destroying the holder can drop
    // this listener.
    GameMessenger::AddEventListener(*go, "Life.Obj", Note("object"));
    scene.Destroy(holder);
    // Destroy takes effect during a frame, not inside the call. The count was 2 before it, so
    // reaching 3 also shows that enabling the component again cleared nothing.
    Step(1);
    EXPECT_EQ(clears, 3);  // the object going away is not a disable of the component: one clear, from its end
    GameMessenger::Broadcast(*go, "Life.Obj");
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessengerTest, ADelayedListenerRunsItsHandlerAfterTheDelayOnEachBroadcast) {
    // The table holds a wrapper that starts the delay, not the lambda passed in, so the returned
    // wrapper is what must be given to RemoveEventListener.
    auto wrapper = GameMessenger::AddEventListenerWithDelay(
        "Delay.A", [this] { calls.push_back("late"); }, 0.5f);
    // The test removes the wrapper itself near its end. This then finds nothing to take out and is
    // harmless, but still cleans up if the test stops early.
    removals.push_back([wrapper] { GameMessenger::RemoveEventListener("Delay.A", wrapper); });

    GameMessenger::Broadcast("Delay.A");
    EXPECT_TRUE(calls.empty());
    StepSeconds(0.4f);
    EXPECT_TRUE(calls.empty());
    // 0.4 s and 0.2 s add up to 0.6 s, so the two checks lie on either side of the 0.5 s delay.
    StepSeconds(0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));

    GameMessenger::Broadcast("Delay.A");
    GameMessenger::Broadcast("Delay.A");
    StepSeconds(0.6f);
    // Each broadcast starts a delay of its own and a second one does not replace the first: one
    // earlier run plus two now makes 3.
    EXPECT_EQ(calls.size(), 3u);

    GameMessenger::RemoveEventListener("Delay.A", wrapper);
    GameMessenger::Broadcast("Delay.A");
    StepSeconds(0.6f);
    EXPECT_EQ(calls.size(), 3u);
}
