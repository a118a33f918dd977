// Singletons and the scheduler: lookup and creation, the order of due events, near-zero delays,
// the disabled scheduler, Cancel, and frame-delayed callbacks at the end of the frame.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Time.h"
#include "framework/flow/GameScheduler.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using Classes::Core::DelayedEvent;
using Classes::Core::DelayedEventRef;
using Classes::Core::GameScheduler;

namespace {
// An empty component, so that lookup and creation of a singleton can be checked apart from
// anything the scheduler does.
class Service : public Classes::Core::SingletonBehaviour<Service> {};
}  // namespace
TIPSY_COMPONENT(Service);

class SchedulerTest : public tipsy::test::SceneTest {
protected:
    std::vector<std::string> ran;
    // Builds an action that appends its text to ran, which makes the order of execution visible as
    // a plain list. It captures this, so it must not run after the fixture is gone.
    DelayedEvent::Action Note(std::string s) {
        return [this, s] { ran.push_back(s); };
    }
};

TEST_F(SchedulerTest, InstanceFindsTheActiveComponentOrCreatesABareOne) {
    GameObject* placed = scene.CreateGameObject("Placed");
    auto* s = placed->AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), s);
    EXPECT_TRUE(Service::IsExist());

    // The object is gone as soon as this returns, so IsExist can be checked without a step.
    // IsExist only looks, while Instance creates a component when it finds none.
    scene.DestroyImmediate(placed);
    EXPECT_FALSE(Service::IsExist());
    Service* created = Service::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject()->name(), "(singleton) Service");
    EXPECT_TRUE(log.Contains("SingletonBehaviour: creating (singleton) Service"));
    EXPECT_EQ(GameScheduler::Instance()->gameObject()->name(), "(singleton) Classes.Core.GameScheduler");
}

TEST_F(SchedulerTest, AComponentOnAnInactiveObjectIsNotFound) {
    GameObject* hidden = scene.CreateGameObject("Hidden");
    hidden->AddComponent<Service>();
    hidden->SetActive(false);
    EXPECT_FALSE(Service::IsExist());
    Service* made = Service::Instance();
    EXPECT_NE(made->gameObject(), hidden);
    // Passing true counts inactive objects too: the hidden component is still there beside the
    // newly made one.
    EXPECT_EQ(scene.FindObjectsOfType<Service>(true).size(), 2u);
}

TEST_F(SchedulerTest, NearZeroDelaysRunInsideTheCall) {
    struct Case {
        float delay;
        bool immediate;
    };
    // The size of the delay decides, not its sign: -0.0009 runs at once like 0.0005, while 0.001
    // is already stored as an event.
    for (Case c : {Case{0, true}, Case{0.0005f, true}, Case{-0.0009f, true}, Case{0.001f, false}}) {
        ran.clear();
        DelayedEventRef e = GameScheduler::Schedule(c.delay, Note("x"));
        EXPECT_EQ(ran.size(), c.immediate ? 1u : 0u) << c.delay;
        // An action that ran inside the call leaves nothing to cancel, so the returned reference
        // is null.
        EXPECT_EQ(e == nullptr, c.immediate) << c.delay;
        Step(1);
        // Exactly one run in both cases: an immediate action is not run again by the next frame,
        // and a stored one is due by then.
        EXPECT_EQ(ran.size(), 1u) << c.delay;
    }
}

TEST_F(SchedulerTest, ANegativeDelayIsDueOnTheNextFrame) {
    // Too far from zero to run inside the call, so it is stored with a due time that has already
    // passed.
    DelayedEventRef e = GameScheduler::Schedule(-0.5f, Note("late"));
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(ran.empty());
    Step(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"late"}));
}

TEST_F(SchedulerTest, EventsDueInTheSameFrameRunInReverseOrder) {
    GameScheduler::Schedule(0.1f, Note("A"));
    GameScheduler::Schedule(0.1f, Note("B"));
    GameScheduler::Schedule(0.1f, Note("C"));
    GameScheduler::Schedule(0.5f, Note("D"));
    Step(1, 0.05f);
    EXPECT_TRUE(ran.empty());
    // The first step reached 0.05 s and this one reaches 0.11 s, past the three delays of 0.1 s
    // but short of D's 0.5 s. The walk goes from the end of the list to its start, hence C, B, A.
    Step(1, 0.06f);
    EXPECT_EQ(ran, (std::vector<std::string>{"C", "B", "A"}));
    StepSeconds(0.5f);
    EXPECT_EQ(ran.back(), "D");
}

TEST_F(SchedulerTest, ACallbackThatThrowsEndsTheWalkAndTheRestRunNextFrame) {
    GameScheduler::Schedule(0.1f, Note("A"));
    GameScheduler::Schedule(0.1f, [] { throw std::runtime_error("broken callback"); });
    GameScheduler::Schedule(0.1f, Note("C"));
    // The walk runs C, then the throwing callback, and stops there before reaching A, which stays
    // in the list although it is due.
    Step(1, 0.11f);
    EXPECT_EQ(ran, std::vector<std::string>{"C"});
    EXPECT_TRUE(log.Contains(
        "Update of GameScheduler on \"(singleton) Classes.Core.GameScheduler\" threw: broken callback"));
    Step(1, 0.01f);
    EXPECT_EQ(ran, (std::vector<std::string>{"C", "A"})) << "the thrown event is gone, the one after it runs";
}

TEST_F(SchedulerTest, DelaysRunOnRealTimeWhateverTheTimeScale) {
    // Scaled time would fail each case: at 0 nothing would ever come due, at 0.25 the 0.55 s
    // stepped would count as about 0.14 s, and at 4 the first 0.45 s would count as 1.8 s.
    for (float scale : {0.0f, 0.25f, 4.0f}) {
        SCOPED_TRACE(scale);
        ran.clear();
        Time::setTimeScale(scale);
        GameScheduler::Schedule(0.5f, Note("due"));
        StepSeconds(0.45f);
        EXPECT_TRUE(ran.empty());
        StepSeconds(0.1f);
        EXPECT_EQ(ran, std::vector<std::string>{"due"});
    }
    // The scale is static state shared by later tests, so it has to go back to 1.
    Time::setTimeScale(1);
}

TEST_F(SchedulerTest, EventsScheduledDuringTheWalkWaitForALaterFrame) {
    GameScheduler::Schedule(0.01f, [this] {
        ran.push_back("first");
        GameScheduler::Schedule(-1, Note("past-due"));  // already due, but behind the walk's start
        GameScheduler::Schedule(0, Note("immediate"));  // near zero: runs inside the call
    });
    Step(1, 0.02f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "immediate"}));
    Step(1, 0.02f);
    EXPECT_EQ(ran.back(), "past-due");
}

TEST_F(SchedulerTest, ACallbackCancellingOthersShortensTheWalk) {
    // Walk order is C, B, A. C cancels A and B: the list shrinks below the walk's index, so the walk stops.
    DelayedEventRef a = GameScheduler::Schedule(0.01f, Note("A"));
    DelayedEventRef b = GameScheduler::Schedule(0.01f, Note("B"));
    // Captures b by reference because Cancel also sets the caller's variable to null, which is
    // checked below. A copy would leave b unchanged.
    GameScheduler::Schedule(0.01f, [&] {
        ran.push_back("C");
        GameScheduler::Cancel(b);
    });
    Step(1, 0.02f);
    // After C ran and removed B, index 1 is past the last index (0): A waits for the next frame.
    EXPECT_EQ(ran, (std::vector<std::string>{"C"}));
    EXPECT_EQ(b, nullptr);
    Step(1, 0.02f);
    EXPECT_EQ(ran, (std::vector<std::string>{"C", "A"}));
}

TEST_F(SchedulerTest, CancelAfterTheRunLeavesTheReference) {
    DelayedEventRef e = GameScheduler::Schedule(0.01f, Note("x"));
    DelayedEventRef pending = GameScheduler::Schedule(1.0f, Note("never"));
    Step(1, 0.02f);
    // Cancel may change the variable it is given, so a copy is needed to show that e kept its
    // value.
    DelayedEventRef kept = e;
    GameScheduler::Cancel(e);
    EXPECT_EQ(e, kept);  // already ran: nothing to cancel, the reference keeps its value
    GameScheduler::Cancel(pending);
    EXPECT_EQ(pending, nullptr);
    // Runs past the 1 s at which the cancelled event would have been due, so its absence from ran
    // means it was really taken out.
    StepSeconds(1.5f);
    EXPECT_EQ(ran, (std::vector<std::string>{"x"}));
}

TEST_F(SchedulerTest, DisablingDropsEventsAndNewOnesUntilReenabled) {
    GameScheduler::Schedule(0.1f, Note("pending"));
    GameScheduler::Instance()->setEnabled(false);
    EXPECT_TRUE(GameScheduler::Instance()->ActiveEvents().empty());
    EXPECT_EQ(GameScheduler::Schedule(0.1f, Note("dropped")), nullptr);
    // A disabled scheduler also refuses a near-zero delay, which would otherwise run inside the
    // call.
    EXPECT_EQ(GameScheduler::Schedule(0, Note("dropped-now")), nullptr);
    // The one-argument form has no disabled check: stored, runs once enabled again.
    GameScheduler::Schedule(
        0.1f, [this](const std::any& v) { ran.push_back(std::any_cast<std::string>(v)); },
        std::string("arg"));
    // The stored event comes due while the scheduler is disabled and is kept, so a single step
    // after enabling is enough to run it.
    StepSeconds(0.3f);
    EXPECT_TRUE(ran.empty());
    GameScheduler::Instance()->setEnabled(true);
    Step(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"arg"}));
}

TEST_F(SchedulerTest, DeactivatingTheObjectKeepsNewEventsForLater) {
    GameScheduler::Schedule(0.1f, Note("dropped"));
    GameObject* go = GameScheduler::Instance()->gameObject();
    go->SetActive(false);  // disables: pending events are dropped
    // Unlike setEnabled(false), an inactive object does not make Schedule refuse. The event waits
    // in this object's scheduler: had another one been created to take it, it would have run
    // during the 0.3 s below.
    GameScheduler::Schedule(0.1f, Note("stored"));
    StepSeconds(0.3f);
    EXPECT_TRUE(ran.empty());
    go->SetActive(true);
    Step(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"stored"}));
}

TEST_F(SchedulerTest, FrameDelayedCallbacksRunAtTheEndOfTheFrame) {
    // Records its LateUpdate in the same list as the callbacks, so their order within a frame can
    // be compared. The pointer has to be set before the first step, as LateUpdate uses it
    // unchecked.
    struct Marker : Behaviour {
        std::vector<std::string>* out = nullptr;
        void LateUpdate() override { out->push_back("late-update"); }
    };
    scene.CreateGameObject("M")->AddComponent<Marker>()->out = &ran;
    // Creates the scheduler up front, and the step that follows gets the first frame out of the
    // way before anything is recorded.
    GameScheduler::Instance();
    Step(1);
    ran.clear();

    GameScheduler::ScheduleInNextFrame(Note("now"), 0);
    EXPECT_EQ(ran, (std::vector<std::string>{"now"}));
    GameScheduler::ScheduleInNextFrame(Note("one"));
    GameScheduler::ScheduleInNextFrame(Note("three"), 3);
    GameScheduler::ScheduleInNextFrame(Note("negative"), -2);
    EXPECT_EQ(ran.back(), "negative");  // runs as the routine starts
    ran.clear();
    Step(1);
    // The callback delayed by the default single frame comes after LateUpdate of that frame, which
    // places it at the frame's end.
    EXPECT_EQ(ran, (std::vector<std::string>{"late-update", "one"}));
    Step(2);
    EXPECT_EQ(ran.back(), "three");
    // One late-update for each of the three frames stepped since the list was cleared, so "three"
    // ran in the third frame.
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "late-update"), 3);
}
