// Value and transform tweens stepped on the virtual clock: loops, delay, zero duration, speed, clocks,
// rotations, kill and complete, destroyed targets, and callbacks that change tweens while they update or
// throw.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTransform.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using tipsy::test::CallRecorder;
using tipsy::test::SceneTest;

namespace {

class TweenTest : public SceneTest {
protected:
    // A linear float tween of `value` to `end`.
    Tween FloatTo(float& value, float end, float duration) {
        // The lambdas refer to the caller's variable, so a tween still running when that variable
        // goes out of scope must be killed first.
        return Tween::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Callbacks that write their names into `rec`.
    template <class H>
    H& Record(H& h, const std::string& name) {
        // Takes the handle by reference and hands the same one back. Each callback owns a copy of
        // the name but only points to the fixture. Tests compare the whole list, so the order of
        // start, complete and kill is checked along with their presence.
        h.OnStart([this, name] { rec.Add(name + ".start"); })
            .OnComplete([this, name] { rec.Add(name + ".complete"); })
            .OnKill([this, name] { rec.Add(name + ".kill"); });
        return h;
    }
    // The manager belongs to the fixture's scene, so its active count covers the tweens made in
    // the test's own scene.
    TweenManager& manager() { return TweenManager::For(scene); }
    CallRecorder rec;
};

// Yaw in (-180, 180].
float Yaw(const Transform* t) {
    // Brings angles past a half turn to the negative side, 350 to -10, so that the size of the yaw
    // tells how far an object has turned from 0.
    float y = t->eulerAngles().y;
    return y > 180 ? y - 360 : y;
}

TEST_F(TweenTest, LoopsOfEachType) {
    struct Sample {
        int Frames;  // of 0.1 s, counted from the start
        float Value;
    };
    struct Case {
        LoopType Type;
        int Loops;
        std::vector<Sample> Samples;
        bool EndsComplete;
        int LoopsAtEnd;
    };
    // 0 -> 10 in 1 s, linear.
    const Case cases[] = {
        {LoopType::Restart, 2, {{5, 5}, {12, 2}, {15, 5}, {20, 10}}, true, 2},
        {LoopType::Yoyo, 2, {{5, 5}, {12, 8}, {15, 5}, {20, 0}}, true, 2},
        {LoopType::Yoyo, 3, {{15, 5}, {25, 5}, {30, 10}}, true, 3},
        {LoopType::Incremental, 3, {{5, 5}, {15, 15}, {25, 25}, {30, 30}}, true, 3},
        // For ever: the same shape cycle after cycle, never complete.
        {LoopType::Restart, -1, {{3, 3}, {13, 3}, {27, 7}, {52, 2}, {103, 3}}, false, 10},
        {LoopType::Yoyo, -1, {{3, 3}, {13, 7}, {23, 3}, {53, 7}, {103, 3}}, false, 10},
        {LoopType::Incremental, -1, {{3, 3}, {13, 13}, {52, 52}, {103, 103}}, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(FieldCodec<LoopType>::NameOf(c.Type)) + " x" + std::to_string(c.Loops));
        float x = 0;
        int steps = 0;
        Tween t = FloatTo(x, 10, 1).SetLoops(c.Loops, c.Type).OnStepComplete([&steps] { ++steps; });
        int frame = 0;
        for (const Sample& s : c.Samples) {
            // Sample frames count from the start, so only the difference to the last sample is
            // stepped.
            Step(s.Frames - frame, 0.1f);
            frame = s.Frames;
            EXPECT_NEAR(x, s.Value, 1e-3f) << "after " << s.Frames << " frames";
        }
        EXPECT_EQ(t.IsActive(), !c.EndsComplete);
        // The step callback fires at the end of each loop, the last one included.
        EXPECT_EQ(steps, c.LoopsAtEnd);
        // Ends the endless cases before x and steps, which their callbacks refer to, go out of
        // scope. For the finished cases it does nothing.
        t.Kill();
    }
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextUpdateNotInsideTheCall) {
    float x = 1;
    Tween t = FloatTo(x, 4, 0);
    Record(t, "t");
    // Neither the value nor a callback may change inside the call that makes the tween, so the
    // caller still has time to set it up.
    EXPECT_TRUE(rec.Calls.empty());
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_TRUE(t.IsPlaying());
    Step(1);
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"t.start", "t.complete", "t.kill"}));
    EXPECT_FLOAT_EQ(x, 4);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DelayHoldsTheStartAndIsNotPartOfElapsed) {
    float x = 2;
    Tween t = FloatTo(x, 12, 1).SetDelay(0.5f);
    Record(t, "t");
    // Four frames are 0.4 s, short of the 0.5 s delay. The fifth reaches it and fires the start,
    // and the next five bring x to 2 + 10 * 0.5 = 7.
    Step(4, 0.1f);
    EXPECT_FLOAT_EQ(x, 2) << "untouched during the delay";
    EXPECT_TRUE(rec.Calls.empty());
    Step(1, 0.1f);
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"t.start"}));
    Step(5, 0.1f);
    EXPECT_NEAR(x, 7, 1e-4f);
    // A whole second has passed since the tween was made, but only the half after the delay
    // counts.
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(t.Duration(), 1);
    Step(5, 0.1f);
    EXPECT_FLOAT_EQ(x, 12);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, SpeedBasedDurationComesFromTheDistanceAtTheStart) {
    struct Case {
        const char* Name;
        std::function<Tween(Transform*)> Make;
        float Seconds;
    };
    // With speed-based timing the last number handed to each maker is read as units per second and
    // not as a duration.
    const Case cases[] = {
        // 10 units at 5 per second.
        {"move",
         [](Transform* t) {
             return TweenTransform::Move(t, {10, 0, 0}, 5);
         },
         2},
        // 90 degrees at 45 degrees per second.
        {"rotate",
         [](Transform* t) {
             return TweenTransform::Rotate(t, Vector3{0, 90, 0}, 45);
         },
         2},
        // Scale 1 -> 4 on each axis (a distance of sqrt(27)) at sqrt(27) / 4 per second.
        {"scale", [](Transform* t) { return TweenTransform::Scale(t, 4, std::sqrt(27.0f) / 4); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Transform* tr = scene.CreateGameObject(c.Name)->transform();
        Tween t = c.Make(tr).SetSpeedBased().SetEase(Ease::Linear);
        // The distance depends on the start value, which is read when the tween starts, so the
        // length reads 0 until the first update.
        EXPECT_FLOAT_EQ(t.Duration(), 0) << "unknown until it starts";
        Step(1, 0.1f);
        EXPECT_NEAR(t.Duration(), c.Seconds, 1e-4f);
        // One frame has run already, so for 2 s this makes 1 + 18 = 19 of 20 frames. The tween
        // must still be alive here and end on the next one, which pins its length to within a
        // frame.
        Step(static_cast<int>(std::lround(c.Seconds * 10)) - 2, 0.1f);
        EXPECT_TRUE(t.IsActive()) << "still running a frame before the end";
        Step(1, 0.1f);
        EXPECT_FALSE(t.IsActive());
    }
    EXPECT_NEAR(scene.Find("move")->transform()->position().x, 10, 1e-4f);
    EXPECT_NEAR(Yaw(scene.Find("rotate")->transform()), 90, 1e-3f);
}

TEST_F(TweenTest, RotationTakesTheShortestWayThroughZero) {
    Transform* tr = scene.CreateGameObject("R")->transform();
    tr->setEulerAngles({0, 350, 0});
    TweenTransform::Rotate(tr, Vector3{0, 10, 0}, 1).SetEase(Ease::Linear);
    float widest = 0;
    // Checked on each frame, since the end angle alone would be the same after going the long way,
    // 340 degrees instead of 20.
    for (int i = 0; i < 10; ++i) {
        Step(1, 0.1f);
        widest = std::max(widest, std::fabs(Yaw(tr)));
    }
    EXPECT_LE(widest, 10.01f) << "never swings round through 180";
    EXPECT_NEAR(Yaw(tr), 10, 1e-3f);

    // Halfway is 0, and the same through a getter/setter rotation tween.
    Quaternion q = Quaternion::Euler(0, 350, 0);
    // The returned handle is dropped; the tween keeps running without anyone holding it.
    Tween::To([&q] { return q; }, [&q](Quaternion v) { q = v; }, Quaternion::Euler(0, 10, 0), 1)
        .SetEase(Ease::Linear);
    Step(5, 0.1f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::identity()), 0, 0.01f);

    // Euler mode turns the angles themselves: two whole turns.
    Transform* spin = scene.CreateGameObject("S")->transform();
    TweenTransform::LocalRotate(spin, Vector3{0, 720, 0}, 2, TweenTransform::RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    // 720 degrees in 2 s is 36 a frame, so three frames give 108. Two more give 180, where
    // rounding may put the yaw on either side of the half turn; hence the absolute value below.
    Step(3, 0.1f);
    EXPECT_NEAR(Yaw(spin), 108, 1e-2f);
    Step(2, 0.1f);
    EXPECT_NEAR(std::fabs(Yaw(spin)), 180, 1e-2f) << "a quarter of 720 at a quarter of the time";
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    float scaled = 0, unscaled = 0;
    Tween a = FloatTo(scaled, 10, 1);
    Tween b = FloatTo(unscaled, 10, 1).SetUpdate(true);
    Time::setTimeScale(0);
    Step(5, 0.1f);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 5, 1e-4f);
    Time::setTimeScale(0.5f);
    // At half scale five frames of 0.1 s advance the scaled tween by 0.25 s, to 2.5. The unscaled
    // one counts them in full and reaches its end at 1 s.
    Step(5, 0.1f);
    EXPECT_NEAR(scaled, 2.5f, 1e-4f);
    EXPECT_FALSE(b.IsActive());
    // The time scale is not a property of the tweens or the scene, so it is put back to normal
    // before the test ends.
    Time::setTimeScale(1);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    struct Case {
        bool Complete;
        float Value;
        std::vector<std::string> Calls;
    };
    // Five frames bring x to 5. A plain kill leaves it there, while completing moves it to 10 and
    // reports the completion before the kill; the start is not reported twice.
    const Case cases[] = {
        {false, 5, {"t.start", "t.kill"}},
        {true, 10, {"t.start", "t.complete", "t.kill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Complete ? "complete" : "plain");
        rec.Clear();
        float x = 0;
        int updates = 0;
        Tween t = FloatTo(x, 10, 1).OnUpdate([&updates] { ++updates; });
        Record(t, "t");
        Step(5, 0.1f);
        t.Kill(c.Complete);
        EXPECT_NEAR(x, c.Value, 1e-4f);
        EXPECT_EQ(rec.Calls, c.Calls);
        // Read after the kill, so an update made by the completion itself would not count against
        // the check below.
        int updatesAtKill = updates;
        Step(10, 0.1f);
        EXPECT_EQ(updates, updatesAtKill) << "nothing runs after the kill";
        EXPECT_FALSE(t.IsActive());
    }
    // Completing a tween that has not started yet takes its start value first, then ends.
    float y = 3;
    rec.Clear();
    Tween late = FloatTo(y, 6, 1).SetDelay(2);
    Record(late, "late");
    // The 2 s delay is skipped and no update is needed: start, completion and kill all come from
    // within this one call.
    late.Kill(true);
    EXPECT_FLOAT_EQ(y, 6);
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"late.start", "late.complete", "late.kill"}));
}

TEST_F(TweenTest, HandlesOfEndedTweensAreSafeNoOps) {
    float x = 0;
    Tween t = FloatTo(x, 1, 0.1f);
    // Copies of a handle stand for the same tween, so both go dead when it ends.
    Tween copy = t;
    EXPECT_TRUE(copy == t);
    Step(2, 0.1f);
    ASSERT_FALSE(t.IsActive());
    // The count is compared before and after, so only errors from the calls on dead handles
    // matter.
    int errorsBefore = log.CountLevel(LogLevel::Error);
    t.Kill();
    t.Kill(true);
    t.Complete();
    // Calls on a dead handle can still be chained, and none of them brings the tween back; the
    // completion callback would fail the test if it ever ran.
    t.Pause().Play().Restart().SetEase(Ease::InBack).SetLoops(3).OnComplete([] { FAIL(); });
    Step(5, 0.1f);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_EQ(t.Elapsed(), 0);
    Tween empty;
    empty.Kill(true);
    EXPECT_FALSE(empty);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), errorsBefore) << "a dead handle is not an error";
}

TEST_F(TweenTest, PauseRestartAndKeepingAFinishedTween) {
    float x = 0;
    Tween t = FloatTo(x, 10, 1).SetAutoKill(false);
    Step(3, 0.1f);
    t.Pause();
    Step(5, 0.1f);
    EXPECT_NEAR(x, 3, 1e-4f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // Three frames before the pause and seven after it make the full second; the five paused
    // frames do not count.
    Step(7, 0.1f);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_TRUE(t.IsActive()) << "kept alive at its end";
    EXPECT_TRUE(t.IsComplete());
    t.Restart();
    // Restart writes the start value without waiting for an update, and works here because
    // auto-kill is off.
    EXPECT_FLOAT_EQ(x, 0) << "back to the start value at once";
    Step(4, 0.1f);
    EXPECT_NEAR(x, 4, 1e-4f);
}

TEST_F(TweenTest, DestroyedTargetStopsWithoutTouchingIt) {
    GameObject* go = scene.CreateGameObject("Mover");
    Transform* tr = go->transform();
    rec.Clear();
    Tween move = TweenTransform::Move(tr, {10, 0, 0}, 1);
    Record(move, "move");
    // A custom tween holding the bare pointer: its target is what keeps it from writing into freed memory.
    Tween custom = Tween::To([tr] { return tr->localScale().x; },
                             [tr](float v) {
                                 tr->setLocalScale({v, v, v});
                             },
                             3.0f, 1)
                       .SetTarget(tr);
    Record(custom, "custom");
    Step(3, 0.1f);
    scene.Destroy(go);
    Step(1, 0.1f);  // the object goes at the end of this frame
    // Two more seconds, well past the end of both tweens, so a tween that was still alive would
    // have recorded its completion.
    Step(20, 0.1f);
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"move.start", "custom.start"}))
        << "no completion, no kill notice";
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(custom.IsActive());
    // The tweens are gone from the manager too, not merely idle.
    EXPECT_EQ(manager().ActiveCount(), 0);
    move.Kill(true);  // still a no-op
}

TEST_F(TweenTest, CallbacksMayKillCompleteAndCreateTweensDuringTheUpdate) {
    float a = 0, b = 0, c = 0, d = 0;
    int bUpdates = 0, dUpdates = 0, aKills = 0;
    // Declared ahead of the callbacks, which refer to these handles and see what has been assigned
    // by the time they run.
    Tween tb, tc, td;
    Tween ta = FloatTo(a, 10, 1).OnKill([&] { ++aKills; });
    tb = FloatTo(b, 10, 1).OnUpdate([&] { ++bUpdates; });
    tc = FloatTo(c, 10, 1);
    ta.OnUpdate([&] {
        if (a < 2.5f) return;
        // Frame 3: kill a later tween, complete another, kill this one, and start a new one.
        tb.Kill();
        tc.Complete();
        ta.Kill();
        // The second kill in a row must have no effect; the kill count below stays at 1.
        ta.Kill();
        td = FloatTo(d, 10, 1).OnUpdate([&] { ++dUpdates; });
    });
    Step(3, 0.1f);
    // The first tween was made earlier and updates first, so its kill in frame 3 reaches this one
    // before its turn.
    EXPECT_EQ(bUpdates, 2) << "killed before its third update";
    EXPECT_FLOAT_EQ(c, 10);
    EXPECT_FALSE(tc.IsActive());
    EXPECT_EQ(aKills, 1);
    EXPECT_EQ(dUpdates, 0) << "a tween made during the update waits for the next one";
    EXPECT_TRUE(td.IsPlaying());
    Step(1, 0.1f);
    EXPECT_EQ(dUpdates, 1);
    EXPECT_NEAR(d, 1, 1e-4f);
    // Only the tween made inside the callback is left; the other three have ended.
    EXPECT_EQ(manager().ActiveCount(), 1);

    // A tween killing itself from its own completion, and one restarting itself from it, once.
    float e = 0;
    int completions = 0;
    Tween te;
    // Auto-kill is off so that the tween is still alive after its completion and can be restarted
    // from there. It completes at 0.2 s and again 0.2 s later, and the second completion kills it;
    // the ten frames leave time for a wrong third.
    te = FloatTo(e, 1, 0.2f).SetAutoKill(false).OnComplete([&] {
        if (++completions == 1)
            te.Restart();
        else
            te.Kill();
    });
    Step(10, 0.1f);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(te.IsActive());
}

TEST_F(TweenTest, ACallbackThatThrowsEndsItsTweenAndTheOthersGoOn) {
    float broken = 0, fine = 0;
    Tween bad = FloatTo(broken, 10, 1).OnUpdate([] { throw std::runtime_error("bad update"); });
    Tween good = FloatTo(fine, 10, 1);
    // Three frames but a single logged error: the callback throws on the first, which ends its
    // tween, while the tween updated after it gets all three.
    Step(3, 0.1f);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_NEAR(fine, 3, 1e-4f) << "the tween after the broken one still advances";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("A tween's callback threw: bad update"));
}

TEST_F(TweenTest, KillTweensOfATargetAndCountActiveTweens) {
    Transform* a = scene.CreateGameObject("A")->transform();
    Transform* b = scene.CreateGameObject("B")->transform();
    TweenTransform::Move(a, {1, 0, 0}, 1);
    TweenTransform::Scale(a, 2, 1);
    TweenTransform::Move(b, {0, 1, 0}, 1);
    float x = 0;
    // A getter and setter tween has no object of its own; setting the target is what lets a kill
    // by target find it.
    FloatTo(x, 1, 1).SetTarget(b);
    EXPECT_EQ(manager().ActiveCount(), 4);
    EXPECT_TRUE(Tween::IsTweening(a));
    Step(2, 0.1f);
    // Passing true completes both tweens before they go, so the transform shows their end values;
    // the result is the number killed.
    EXPECT_EQ(Tween::KillTweensOf(a, true), 2);
    EXPECT_EQ(a->position(), Vector3(1, 0, 0));
    EXPECT_EQ(a->localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_EQ(manager().ActiveCount(), 2);
    // Killed without completion, so the object stays part of the way along.
    EXPECT_EQ(manager().KillTweensOf(b), 2);
    EXPECT_NE(b->position(), Vector3(0, 1, 0)) << "killed where it was";
    EXPECT_EQ(manager().ActiveCount(), 0);
}

TEST_F(TweenTest, RelativeWorldAndLocalEndsAlphaOnlyAndOtherValueTypes) {
    Transform* tr = scene.CreateGameObject("T")->transform();
    tr->setLocalPosition({3, 0, 0});
    // The end is relative: starting from 3, x goes to 3 + 5 = 8 and is at 5.5 half way.
    TweenTransform::LocalMoveX(tr, 5, 1).SetRelative().SetEase(Ease::Linear);

    // A world move of a child ends at that world point whatever its parent's placement.
    Transform* parent = scene.CreateGameObject("Parent")->transform();
    parent->setPosition({10, 0, 0});
    parent->setEulerAngles({0, 90, 0});
    Transform* child = scene.CreateGameObject("Child", parent)->transform();
    TweenTransform::Move(child, {0, 0, 4}, 1);

    Vector2 offset{1, 1};
    Tween::To([&offset] { return offset; }, [&offset](Vector2 v) { offset = v; }, Vector2{3, -1}, 1)
        .SetEase(Ease::Linear);

    // The alpha tween leaves the other channels to whoever else animates them.
    Color c{1, 0, 0, 1};
    Tween::ToAlpha([&c] { return c; }, [&c](Color v) { c = v; }, 0, 1).SetEase(Ease::Linear);
    // Runs on the same colour as the alpha tween above. If that one wrote back a whole colour
    // remembered from its start, green would be lost; instead both stand at 0.5 half way, and red
    // is still 1 at the end.
    Tween::To([&c] { return c.g; }, [&c](float v) { c.g = v; }, 1.0f, 1).SetEase(Ease::Linear);

    Color all{0, 0, 0, 0};
    Tween::To([&all] { return all; }, [&all](Color v) { all = v; }, Color(1, 0.5f, 0.25f, 1), 1)
        .SetEase(Ease::Linear);
    Step(5, 0.1f);
    EXPECT_NEAR(tr->localPosition().x, 5.5f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    EXPECT_NEAR(c.g, 0.5f, 1e-4f);
    EXPECT_EQ(all, Color(0.5f, 0.25f, 0.125f, 0.5f));
    EXPECT_EQ(offset, Vector2(2, 0));
    Step(5, 0.1f);
    EXPECT_NEAR(tr->localPosition().x, 8, 1e-4f);
    EXPECT_EQ(c, Color(1, 1, 0, 0));
    EXPECT_EQ(offset, Vector2(3, -1));
    EXPECT_EQ(child->position(), Vector3(0, 0, 4));
    // The parent is moved and turned, so the same world point has other local coordinates; a move
    // that wrote local ones would fail one of these two checks.
    EXPECT_NE(child->localPosition(), Vector3(0, 0, 4));
}

TEST_F(TweenTest, RotationShakeSwingsWithinItsStrengthAndEndsAtRest) {
    Transform* cam = scene.CreateGameObject("Camera")->transform();
    Quaternion rest = Quaternion::Euler(20, 0, 0);
    cam->setLocalRotation(rest);
    bool started = false;
    Tween shake =
        TweenTransform::ShakeRotation(cam, 0.5f, {3, 3, 3}, 10, 90).OnStart([&] { started = true; });
    float widest = 0;
    // Thirty frames of 1/60 s are just the 0.5 s of the shake, so it has to end within the cap.
    for (int i = 0; i < 30 && shake.IsActive(); ++i) {
        Step(1, 1 / 60.0f);
        widest = std::max(widest, Quaternion::Angle(rest, cam->localRotation()));
    }
    EXPECT_TRUE(started);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_GT(widest, 0.5f) << "it did shake";
    // Three degrees on each of three axes combine to at most 3 * sqrt(3), about 5.2 degrees.
    EXPECT_LE(widest, 3 * std::sqrt(3.0f) + 0.01f);
    // The camera comes back to the rotation it had at the start, not to no rotation.
    EXPECT_EQ(cam->localRotation(), rest);
}

TEST_F(TweenTest, BadArgumentsGiveAnErrorAndAnEmptyHandle) {
    Tween none = TweenTransform::Move(nullptr, {1, 1, 1}, 1);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(log.Contains("TweenTransform.Move: no transform; no tween made"));
    Tween noSetter = Tween::To([] { return 1.0f; }, nullptr, 2.0f, 1);
    EXPECT_FALSE(noSetter.IsActive());
    EXPECT_TRUE(log.Contains("Tween.To: a getter and a setter are needed"));

    float x = 0;
    Tween t = FloatTo(x, 1, 1);
    Step(1);
    // Each of the two calls is refused and logged by itself, hence the count of 2 below.
    t.SetLoops(3).SetDelay(1);
    EXPECT_EQ(log.Count("the tween is already playing; set it up in the frame it is made"), 2);
    EXPECT_EQ(t.Duration(), 1) << "the settings were refused";
    // Making the tween is not where this fails: the speed is checked when the tween starts, so a
    // step is needed before looking for the error.
    FloatTo(x, 1, -1).SetSpeedBased();
    Step(1);
    EXPECT_TRUE(log.Contains("Tween: a speed-based tween needs a speed above 0"));

    // New tweens go to the active scene. With none set the call must give an empty handle and an
    // error, and the scene is set back right after.
    Scene::SetActive(nullptr);
    Tween orphan = FloatTo(x, 1, 1);
    EXPECT_FALSE(orphan.IsActive());
    EXPECT_TRUE(log.Contains("Tween.To: no live scene to run the tween in"));
    Scene::SetActive(&scene);
}

}  // namespace
