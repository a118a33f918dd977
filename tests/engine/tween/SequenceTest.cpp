// Sequences stepped on the virtual clock: where appended, joined and inserted items land in time, loops of
// the whole timeline, kill with and without completion, nesting, and building mistakes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTransform.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using tipsy::test::CallRecorder;
using tipsy::test::SceneTest;

namespace {

class SequenceTest : public SceneTest {
protected:
    // The getter and setter hold a reference to the caller's float, so it has to outlive any
    // update of the tween. The linear ease makes the value at a given time simple to work out: a
    // tween from 0 to 1 stands at its elapsed share.
    Tween FloatTo(float& value, float end, float duration) {
        return Tween::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // The name is copied into the callback, which runs long after this call has returned. The
    // callback also holds the fixture itself, through which it reaches the recorder.
    std::function<void()> Note(const std::string& name) {
        return [this, name] { rec.Add(name); };
    }
    CallRecorder rec;
};

// The times in the map are final ones, after the 0.1 s prepended late in the build. A is placed at
// 0 to 0.3 and so runs 0.1 to 0.4; the callback after the 0.2 s interval is placed at 0.5 and so
// is due at 0.6. Only "i@0", inserted after the prepend, keeps the time it was given.
TEST_F(SequenceTest, ItemsRunOnTheFirstUpdateThatReachesTheirTime) {
    // Where each event is due, in seconds of the sequence's timeline (built below).
    const std::map<std::string, double> due = {
        {"seq.start", 0},    {"i@0", 0},       {"A.start", 0.1},    {"B.start", 0.1},
        {"B.complete", 0.3}, {"i@0.35", 0.35}, {"A.complete", 0.4}, {"c@0.6", 0.6},
        {"i@0.6", 0.6},      {"C.start", 0.8}, {"C.complete", 0.9}, {"seq.complete", 0.9},
    };
    // Frame lengths that hit the due times exactly, step between them, or jump over several at
    // once. The order and the frame of each event must follow from the timeline in all four.
    for (double dt : {0.05, 0.02, 1.0 / 60.0, 0.1}) {
        SCOPED_TRACE("frames of " + std::to_string(dt) + " s");
        rec.Clear();
        float a = 0, b = 0, c = 0;
        Sequence seq = Sequence::Create();
        seq.Append(FloatTo(a, 1, 0.3f).OnStart(Note("A.start")).OnComplete(Note("A.complete")))  // 0 .. 0.3
            .Join(FloatTo(b, 1, 0.2f).OnStart(Note("B.start")).OnComplete(Note("B.complete")))   // 0 .. 0.2
            .AppendInterval(0.2f)           // ends at 0.5
            .AppendCallback(Note("c@0.6"))  // 0.5
            .Insert(0.7f, FloatTo(c, 1, 0.1f).OnStart(Note("C.start")).OnComplete(Note("C.complete")))
            .InsertCallback(0.5f, Note("i@0.6"))
            .InsertCallback(0.25f, Note("i@0.35"))
            .PrependInterval(0.1f)  // everything above moves 0.1 s later
            .InsertCallback(0, Note("i@0"))
            .OnStart(Note("seq.start"))
            .OnComplete(Note("seq.complete"));
        // C is inserted at 0.7 and lasts 0.1, and the prepended interval adds 0.1, which makes
        // 0.9.
        EXPECT_FLOAT_EQ(seq.Duration(), 0.9f);

        std::map<std::string, int> seen;
        // The cap only stops a sequence that fails to end; the shortest frame, 1/60 s, needs 54
        // frames for 0.9 s.
        for (int frame = 1; frame <= 200 && seq.IsActive(); ++frame) {
            size_t before = rec.Calls.size();
            Step(1, static_cast<float>(dt));
            // Keeps the frame in which each name was last recorded, so an event that fires again
            // in a later frame overwrites its entry and fails the comparison.
            for (size_t i = before; i < rec.Calls.size(); ++i) seen[rec.Calls[i]] = frame;
        }
        std::map<std::string, int> expected;
        // An event runs on the first frame whose end reaches its time: 0.35 s at 0.1 s a frame is
        // 3.5, so frame 4. The small amount taken off keeps a quotient that rounding leaves just
        // above a whole number from moving a frame later. Events due at 0 still wait for frame 1.
        for (auto& [name, at] : due)
            expected[name] = std::max(1, static_cast<int>(std::ceil(at / dt - 1e-6)));
        EXPECT_EQ(seen, expected);
        // Items due at the same time run in the order they were added; the sequence ends after its last
        // tween.
        auto index = [&](const std::string& n) {
            return std::find(rec.Calls.begin(), rec.Calls.end(), n) - rec.Calls.begin();
        };
        // Both are due at 0.6, and the appended callback was added before the inserted one.
        EXPECT_LT(index("c@0.6"), index("i@0.6"));
        EXPECT_LT(index("C.complete"), index("seq.complete"));
        EXPECT_FLOAT_EQ(a + b + c, 3);
    }
}

TEST_F(SequenceTest, ZeroLengthSequencesCompleteOnTheNextUpdate) {
    float alpha = 1;
    Sequence fade = Sequence::Create();
    fade.Insert(0, FloatTo(alpha, 0, 0).OnComplete(Note("restore"))).OnComplete(Note("done"));
    Sequence empty = Sequence::Create().OnComplete(Note("empty"));
    // Building runs nothing, even for a sequence without length: no callback has been made and
    // alpha still has its old value.
    EXPECT_TRUE(rec.Calls.empty());
    EXPECT_FLOAT_EQ(alpha, 1);
    Step(1);
    // The nested tween completes before the sequence that holds it, and the two sequences finish
    // in the order they were made.
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"restore", "done", "empty"}));
    EXPECT_FLOAT_EQ(alpha, 0);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(SequenceTest, RestartLoopsForEverReplayTheSameCycle) {
    // A slide out and back with waits, as obstacles do: in 0.2 s, wait 0.1 s, out 0.2 s, wait 0.1 s.
    Transform* tr = scene.CreateGameObject("Obstacle")->transform();
    const Vector3 p0{1, 0, 0};
    tr->setLocalPosition(p0);
    int cycles = 0;
    Sequence slide = Sequence::Create();
    // The moves take 0 to 0.2 and 0.3 to 0.5. The gap between them comes from the insert time
    // alone, while the appended interval adds the last wait and brings the cycle to 0.6 s, or 12
    // frames of 0.05 s.
    slide.Insert(0, TweenTransform::LocalMove(tr, p0 + Vector3{0, 0, 2}, 0.2f).SetEase(Ease::Linear))
        .Insert(0.3f, TweenTransform::LocalMove(tr, p0, 0.2f).SetEase(Ease::Linear))
        .AppendInterval(0.1f)
        .InsertCallback(0, [&cycles] { ++cycles; })
        .SetLoops(-1, LoopType::Restart);
    // Endless loops make the full length infinite; passing false asks for a single loop.
    EXPECT_TRUE(std::isinf(slide.Duration()));
    EXPECT_FLOAT_EQ(slide.Duration(false), 0.6f);

    struct Sample {
        int Frame;  // of 0.05 s within one cycle of 12
        float Z;
    };
    // Half way out at 0.1 s, waiting at the far end at 0.25 s, half way back at 0.4 s, and at rest
    // at 0.55 s. No sample falls on a cycle's edge, where rounding could decide which cycle it
    // belongs to.
    const Sample cycle[] = {{2, 1}, {5, 2}, {8, 1}, {11, 0}};
    int frame = 0;
    // Cycles are skipped, not the frames in them: from cycle 2 to cycle 5 the test steps 62 - 35 =
    // 27 frames before it samples again. A drift that built up over the loops would show in the
    // later samples.
    for (int k : {0, 1, 2, 5, 9}) {
        for (const Sample& s : cycle) {
            int target = k * 12 + s.Frame;
            Step(target - frame, 0.05f);
            frame = target;
            EXPECT_NEAR(tr->localPosition().z, s.Z, 1e-3f) << "cycle " << k << " frame " << s.Frame;
            EXPECT_NEAR(tr->localPosition().x, 1, 1e-5f);
        }
        // The callback at time 0 fires once at the start of each cycle, the first included, so the
        // count is one ahead of the cycle's index.
        EXPECT_EQ(cycles, k + 1);
    }
    EXPECT_TRUE(slide.IsPlaying());
    // The last sample is frame 9 * 12 + 11 = 119, one short of finishing the tenth cycle.
    EXPECT_EQ(slide.CompletedLoops(), 9);
}

TEST_F(SequenceTest, YoyoAndIncrementalLoopsOfTheWholeTimeline) {
    float x = 0;
    Sequence yoyo = Sequence::Create();
    yoyo.Append(FloatTo(x, 1, 0.5f))
        .AppendCallback(Note("end"))
        .InsertCallback(0.25f, Note("mid"))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(Note("complete"));
    std::vector<std::string> byFrame;
    // The two loops take 20 frames; the other five show that nothing fires after the completion.
    for (int frame = 1; frame <= 25; ++frame) {
        size_t before = rec.Calls.size();
        Step(1, 0.05f);
        for (size_t i = before; i < rec.Calls.size(); ++i)
            byFrame.push_back(rec.Calls[i] + "@" + std::to_string(frame));
        // Frame 12 is 0.6 s, that is 0.1 s into the way back, so x is 1 - 0.1 / 0.5 = 0.8.
        if (frame == 12) {
            EXPECT_NEAR(x, 0.8f, 1e-4f) << "on its way back";
        }
    }
    // Going back it passes the middle again but does not fire the end twice where it turns round.
    EXPECT_EQ(byFrame, (std::vector<std::string>{"mid@5", "end@10", "mid@15", "complete@20"}));
    EXPECT_NEAR(x, 0, 1e-5f);

    // Playing back over a nested tween's delay shows that tween's start value again.
    float w = 0;
    Sequence delayed = Sequence::Create();
    // The nested delay takes up timeline, so one loop is 0.5 s. At 0.45 s w is 0.15 / 0.2 = 0.75.
    // At 0.65 s playback is back at 0.35 and w is 0.25; at 0.95 s it is at 0.05, inside the delay,
    // and the second loop still has 0.05 s to go.
    delayed.Insert(0, FloatTo(w, 1, 0.2f).SetDelay(0.3f)).SetLoops(2, LoopType::Yoyo);
    Step(1, 0.3f);
    Step(1, 0.15f);
    EXPECT_NEAR(w, 0.75f, 1e-4f);
    Step(1, 0.2f);
    EXPECT_NEAR(w, 0.25f, 1e-4f) << "on its way back";
    Step(1, 0.3f);
    EXPECT_FLOAT_EQ(w, 0) << "back inside the delay";
    EXPECT_TRUE(delayed.IsActive());

    Transform* tr = scene.CreateGameObject("Walker")->transform();
    Sequence steps = Sequence::Create();
    // Each loop starts from where the last one ended. After 15 frames, 0.75 s, one loop and a half
    // are done and x is 1.5; after 30 the three loops are over and x is 3.
    steps.Append(TweenTransform::LocalMoveX(tr, 1, 0.5f).SetRelative().SetEase(Ease::Linear))
        .SetLoops(3, LoopType::Incremental);
    Step(15, 0.05f);
    EXPECT_NEAR(tr->localPosition().x, 1.5f, 1e-4f);
    Step(15, 0.05f);
    EXPECT_NEAR(tr->localPosition().x, 3, 1e-4f);
    EXPECT_FALSE(steps.IsActive());
}

TEST_F(SequenceTest, KillWithAndWithoutCompletion) {
    struct Case {
        bool Complete;
        std::vector<std::string> CallsAfterKill;
        float F, G;
    };
    // The kill comes after 0.3 s, when f stands at 0.3 / 0.5 = 0.6 and g, due at 0.6 s, has not
    // begun. With completion both jump to 1, and g's completion comes before the callback due at
    // the same 0.8 s.
    const Case cases[] = {
        {false, {"seq.kill"}, 0.6f, 0},
        // The pending steps run at once, in timeline order, then the completion and the kill notice.
        {true, {"f.complete", "g.complete", "cb0.8", "seq.complete", "seq.kill"}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Complete ? "complete" : "plain");
        rec.Clear();
        float f = 0, g = 0;
        Sequence seq = Sequence::Create();
        seq.Insert(0, FloatTo(f, 1, 0.5f).OnComplete(Note("f.complete")))
            .InsertCallback(0.2f, Note("cb0.2"))
            .Insert(0.6f, FloatTo(g, 1, 0.2f).OnComplete(Note("g.complete")))
            .InsertCallback(0.8f, Note("cb0.8"))
            .OnComplete(Note("seq.complete"))
            .OnKill(Note("seq.kill"));
        Step(6, 0.05f);
        // Only the 0.2 s callback is behind the playhead. It must not appear again after the kill,
        // and the list is cleared so that what follows shows just what the kill itself ran.
        ASSERT_EQ(rec.Calls, (std::vector<std::string>{"cb0.2"}));
        rec.Clear();
        seq.Kill(c.Complete);
        EXPECT_EQ(rec.Calls, c.CallsAfterKill);
        EXPECT_NEAR(f, c.F, 1e-4f);
        EXPECT_NEAR(g, c.G, 1e-4f);
        rec.Clear();
        // A full second takes the clock well past the sequence's old end at 0.8 s, so any item
        // left behind would have run.
        Step(20, 0.05f);
        EXPECT_TRUE(rec.Calls.empty()) << "nothing runs after the kill";
        EXPECT_FALSE(seq.IsActive());
    }

    // Killed with completion before its first update (a fade replaced in the frame it began): every nested
    // completion still runs, so whatever the fade changed is put back.
    rec.Clear();
    float alpha = 1;
    Sequence fade = Sequence::Create();
    fade.Insert(0, FloatTo(alpha, 0, 0.3f).OnComplete(Note("restore"))).OnComplete(Note("done"));
    // No update has run yet, so the kill has to start the nested tween as well as finish it.
    fade.Kill(true);
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"restore", "done"}));
    EXPECT_FLOAT_EQ(alpha, 0);
}

TEST_F(SequenceTest, CallbacksMayKillOrCompleteTheirOwnSequence) {
    float x = 0;
    Sequence killed = Sequence::Create();
    // The callback holds a reference to the handle, which is why the handle has a name before the
    // callback is added. The kill takes effect at once: the callback and the tween due at the same
    // 0.2 s never run, and x keeps its value.
    killed.InsertCallback(0.2f, [&] { killed.Kill(); })
        .InsertCallback(0.2f, Note("same-time callback"))
        .Insert(0.2f, FloatTo(x, 1, 0.2f).OnStart(Note("later tween")))
        .OnKill(Note("killed"));

    float y = 0;
    Sequence completed = Sequence::Create();
    // Completing at 0.1 s carries the rest of the timeline out on the spot: y goes to its end and
    // the callback due at 0.5 runs before the completion notice.
    completed.InsertCallback(0.1f, [&] { completed.Complete(); })
        .Insert(0.3f, FloatTo(y, 5, 0.2f))
        .InsertCallback(0.5f, Note("pending callback"))
        .OnComplete(Note("completed"));
    Step(10, 0.05f);
    // Ten frames also reach this sequence's natural end at 0.5 s, so y alone would not prove the
    // early completion. The order does: both of its calls come before "killed", recorded at 0.2 s.
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"pending callback", "completed", "killed"}));
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 5);
    EXPECT_FALSE(killed.IsActive());
    EXPECT_FALSE(completed.IsActive());
}

TEST_F(SequenceTest, NestedSequencesAndTweensWhoseTargetDies) {
    float x = 0, y = 0;
    Sequence inner = Sequence::Create();
    inner.AppendCallback(Note("inner.begin")).Append(FloatTo(y, 1, 0.2f)).AppendCallback(Note("inner.end"));
    inner.OnComplete(Note("inner.complete"));
    Sequence outer = Sequence::Create();
    // The inner sequence is placed like a tween of 0.2 s, from 0.2 to 0.4. Its first callback
    // therefore fires in frame 4 and its end in frame 8, where the inner completion comes before
    // the outer one.
    outer.Append(FloatTo(x, 1, 0.2f)).Append(inner).OnComplete(Note("outer.complete"));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.4f);
    std::vector<std::string> byFrame;
    for (int frame = 1; frame <= 10; ++frame) {
        size_t before = rec.Calls.size();
        Step(1, 0.05f);
        for (size_t i = before; i < rec.Calls.size(); ++i)
            byFrame.push_back(rec.Calls[i] + "@" + std::to_string(frame));
    }
    EXPECT_EQ(byFrame, (std::vector<std::string>{"inner.begin@4", "inner.end@8", "inner.complete@8",
                                                 "outer.complete@8"}));

    // One nested tween's object goes away: that tween drops out, the rest of the sequence plays on.
    GameObject* go = scene.CreateGameObject("Goner");
    float z = 0;
    Sequence both = Sequence::Create();
    both.Insert(0, TweenTransform::Move(go->transform(), {5, 5, 5}, 1))
        .Insert(0, FloatTo(z, 1, 1))
        .OnComplete(Note("both.complete"));
    Step(3, 0.1f);
    // The object is destroyed at 0.3 s, with the move not a third done. The remaining 0.8 s take
    // the sequence past its length of 1 s, so it has to complete on the surviving tween alone.
    scene.Destroy(go);
    Step(8, 0.1f);
    EXPECT_FLOAT_EQ(z, 1);
    EXPECT_FALSE(both.IsActive());
    EXPECT_EQ(rec.Calls.back(), "both.complete");
}

TEST_F(SequenceTest, BuildingMistakesAreReportedAndIgnored) {
    float x = 0;
    Tween running = FloatTo(x, 1, 1);
    // The long interval keeps this sequence playing after the step below, so the append to it
    // further down meets a live sequence that has already started.
    Sequence late = Sequence::Create().AppendInterval(5);
    // This first update is what makes "running" and "late" too old to be built into or onto
    // anything.
    Step(1);
    Sequence seq = Sequence::Create();
    seq.Append(running);
    EXPECT_TRUE(log.Contains("Sequence.Append: the tween is already playing on its own"));
    Tween inner = FloatTo(x, 2, 1);
    seq.Append(inner).Join(inner);
    EXPECT_TRUE(log.Contains("Sequence.Join: the tween is already in a sequence"));
    seq.Append(seq);
    EXPECT_TRUE(log.Contains("Sequence.Append: a sequence cannot hold itself"));
    // This one is taken in, unlike the mistakes above it: the endless looping is dropped and a
    // single loop of 1 s goes on the timeline.
    seq.Append(FloatTo(x, 3, 1).SetLoops(-1));
    EXPECT_TRUE(
        log.Contains("Sequence.Append: a tween that loops for ever cannot be nested; it plays one loop"));
    late.Append(FloatTo(x, 4, 1));
    EXPECT_TRUE(
        log.Contains("Sequence.Append: the sequence is already playing; build it before its first update"));
    // A nested tween's own handle cannot end it; the call is logged and the tween lives on until
    // its sequence is killed.
    inner.Kill();
    EXPECT_TRUE(log.Contains("Tween.Kill: the tween is inside a sequence; control the sequence instead"));
    EXPECT_TRUE(inner.IsActive());
    // One second for the first append of "inner" and one for the tween cut down to a single loop;
    // the refused items add no time.
    EXPECT_FLOAT_EQ(seq.Duration(), 2) << "only the two accepted tweens are on the timeline";
    seq.Kill();
    EXPECT_FALSE(inner.IsActive()) << "nested tweens die with their sequence";
}

}  // namespace
