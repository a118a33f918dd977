// State behaviours: enter, update and exit in order across a cross-fade, their fields read from the
// controller file, one instance per state per animator, and a Play from inside a callback taking effect
// after that update. Also walks every registered behaviour class through its field table.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "tests/engine/anim/AnimatorFixture.h"

using namespace engine;

namespace demo {

// Notes what state behaviours are told, as lines such as "enter first Idle", and compares the list
// with the order expected. The animator creates the behaviours from the controller file, so a test
// cannot hand them anything; they reach the recorder through this one pointer. The fixture sets it
// before a character is made and clears it afterwards, and while it is null nothing is noted. The
// registry test at the end needs no scene and works on each registered type's field table alone.
tipsy::test::CallRecorder* recorder = nullptr;

class Recording : public StateMachineBehaviour {
public:
    // The default shows up in the recorded lines if the controller file's value was not read.
    std::string Label = "?";
    float HandOverAt = 0;  // normalized time at which the update plays "Jump"; 0 never
    // Left out of the field table, so it is neither read from the file nor saved.
    int Enters = 0;

    static void Describe(FieldTable<Recording>& t) {
        t.Field("Label", &Recording::Label);
        t.Field("HandOverAt", &Recording::HandOverAt);
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) override {
        ++Enters;
        Say("enter", info, layer);
    }
    // The update is noted before Play is called, so "asked" follows its own "update" line in the
    // list.
    void OnStateUpdate(Animator& a, const AnimatorStateInfo& info, int layer) override {
        Say("update", info, layer);
        // The first test keeps 0 from meaning "at once", since any time from 0 up would pass the
        // second.
        if (HandOverAt > 0 && info.NormalizedTime >= HandOverAt) {
            a.Play("Jump");
            // Still this state until the update is over.
            if (recorder)
                recorder->Add(a.GetCurrentAnimatorStateInfo().IsName("Jump") ? "moved early" : "asked");
        }
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int layer) override {
        Say("exit", info, layer);
    }

private:
    // Checks on each call that the info answers to its own name and that the layer is 0, the one
    // layer these controllers have.
    void Say(const char* what, const AnimatorStateInfo& info, int layer) {
        if (!recorder) return;
        std::string name(info.Name);
        EXPECT_TRUE(info.IsName(name));
        EXPECT_EQ(layer, 0);
        recorder->Add(std::string(what) + " " + Label + " " + name);
    }
};

}  // namespace demo

// The controller file uses the short name "Recording", while the registry also keeps the full name
// "demo.Recording".
TIPSY_STATE_BEHAVIOUR(demo::Recording);

namespace {

class StateBehaviours : public tipsy::test::AnimatorFixture {
protected:
    void SetUp() override {
        AnimatorFixture::SetUp();
        demo::recorder = &calls;
        WriteClip("a.json", 1, true, 0, 90);
        // Idle has one behaviour and Walk two, so the order within a state shows as well. No
        // transition leads to Jump; a state gets there through Play.
        Write("b.controller.json", R"({
          "parameters": [{"name": "Go", "type": "Trigger"}],
          "states": [
            {"name": "Idle", "clip": "a.json", "behaviours": [{"type": "Recording", "Label": "first"}]},
            {"name": "Walk", "clip": "a.json", "behaviours": [{"type": "Recording", "Label": "second"},
                                                              {"type": "Recording", "Label": "third"}]},
            {"name": "Jump", "clip": "a.json"}],
          "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Go"}], "duration": 0.02}]})");
    }
    void TearDown() override {
        // Cleared first, so that no callback during the base teardown writes to the recorder.
        demo::recorder = nullptr;
        AnimatorFixture::TearDown();
    }
    tipsy::test::CallRecorder calls;
};

TEST_F(StateBehaviours, EnterUpdateAndExitFollowTheStatesThroughACrossFade) {
    Animator* a = MakeCharacter("b.controller.json");
    Run(0.02f);
    a->SetTrigger("Go");
    Run(0.03f);
    // Two updates before the trigger and three after it. The third enters Walk and already updates
    // both states, the fourth updates both, and the fifth lets Idle exit before Walk is updated.
    // Walk's two behaviours keep their order in the file throughout.
    EXPECT_EQ(calls.Calls, (std::vector<std::string>{
                               "enter first Idle", "update first Idle",  // first update
                               "update first Idle",                      // second
                               "enter second Walk", "enter third Walk",  // the fade starts
                               "update first Idle", "update second Walk", "update third Walk",  //
                               "update first Idle", "update second Walk", "update third Walk",  // fade over:
                               "exit first Idle", "update second Walk", "update third Walk",    // Idle exits
                           }));
}

TEST_F(StateBehaviours, EachAnimatorOwnsOneInstancePerStateWithTheFileFields) {
    Animator* one = MakeCharacter("b.controller.json", "One");
    Animator* two = MakeCharacter("b.controller.json", "Two");
    // Asked before the first update, so the instances must exist once the controller is set. Walk
    // has behaviours of this class too; the one from Idle is returned.
    auto* first = one->GetBehaviour<demo::Recording>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Label, "first");
    EXPECT_NE(first, two->GetBehaviour<demo::Recording>());

    Run(0.05f);
    EXPECT_EQ(first->Enters, 1);
    EXPECT_EQ(two->GetBehaviour<demo::Recording>()->Enters, 1);
    one->SetTrigger("Go");
    Run(0.05f);
    EXPECT_EQ(two->GetBehaviour<demo::Recording>()->Enters, 1) << "the other animator's Idle was not left";
    // Both animators write the same text, so the total is what counts: one line means that just
    // one of them left Idle.
    EXPECT_EQ(std::count(calls.Calls.begin(), calls.Calls.end(), "exit first Idle"), 1);
}

TEST_F(StateBehaviours, PlayFromACallbackTakesEffectAfterThatUpdate) {
    Write("hand.controller.json", R"({
      "states": [{"name": "Walk", "clip": "a.json", "behaviours": [{"type": "Recording", "Label": "w", "HandOverAt": 0.5}]},
                 {"name": "Jump", "clip": "a.json"}]})");
    Animator* a = MakeCharacter("hand.controller.json");
    Run(0.5f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Jump"));
    // Jump has no behaviours, so the exit from Walk stays the last line however long Jump plays.
    EXPECT_EQ(calls.Calls.back(), "exit w Walk");
    // The condition would hold again on each later update of Walk, so a single request shows that
    // Walk was left straight after it.
    EXPECT_EQ(std::count(calls.Calls.begin(), calls.Calls.end(), "asked"), 1);
    EXPECT_EQ(std::count(calls.Calls.begin(), calls.Calls.end(), "moved early"), 0);
}

TEST(StateBehaviourRegistry, EveryRegisteredClassIsCreatedAndRoundTripsItsFields) {
    auto all = StateMachineBehaviourRegistry::All();
    ASSERT_FALSE(all.empty());
    for (const StateMachineBehaviourType* type : all) {
        SCOPED_TRACE(type->FullName);
        // Two classes sharing a short name would fail here, because a lookup can return just one
        // of them.
        EXPECT_EQ(StateMachineBehaviourRegistry::Find(type->Name), type);
        std::set<std::string> names;
        for (auto& f : *type->Fields)
            EXPECT_TRUE(names.insert(f->Name).second) << "duplicate field " << f->Name;
        auto original = type->Create();
        ASSERT_NE(original, nullptr);
        // Saves a freshly created object, so the round trip is over default values.
        Json saved = SaveFields(*type->Fields, type->FieldOwner(original.get()), {});
        auto loaded = type->Create();
        LoadContext ctx("behaviour.json");
        LoadFields(*type->Fields, type->FieldOwner(loaded.get()), saved, ctx, type->Name.c_str());
        EXPECT_FALSE(ctx.HasErrors()) << (ctx.HasErrors() ? ctx.Errors().front() : "");
        EXPECT_EQ(SaveFields(*type->Fields, type->FieldOwner(loaded.get()), {}), saved);
        // The clone is compared through its saved form, so members outside the field table are not
        // checked.
        auto copy = type->Clone(*original);
        EXPECT_EQ(SaveFields(*type->Fields, type->FieldOwner(copy.get()), {}), saved);
    }
    EXPECT_EQ(StateMachineBehaviourRegistry::Find("Recording")->FullName, "demo.Recording");
}

}  // namespace
