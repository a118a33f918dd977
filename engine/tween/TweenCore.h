// The running state of one tween or sequence: settings, delay, loops, callbacks and the move of its playhead.
// A top-level tween is owned by its scene's TweenManager, a nested one by its sequence; handles hold it
// weakly.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine::detail {

// Times closer than this count as reached, so that float frame sums such as 25 x 0.02 s land on 0.5 s.
inline constexpr double TweenTimeEpsilon = 1e-5;

class TweenCore {
public:
    TweenCore() = default;
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // ---- settings; timing ones are fixed once the tween has been given time ----
    float Duration = 0;  // seconds per loop; for a speed-based tween, units per second until it starts
    int Loops = 1;       // -1: for ever
    LoopType Loop = LoopType::Restart;
    float Delay = 0;  // seconds before the first loop, not repeated by loops
    Ease EaseType = Ease::Unset;
    bool CustomEase = false;  // the two parameters below replace the ease's defaults
    float EaseOvershoot = DefaultBackOvershoot;
    float EasePeriod = 0;
    bool SpeedBased = false;
    bool Unscaled = false;  // real time, unaffected by the time scale
    bool Relative = false;  // the end value is an offset from the start value
    bool AutoKill = true;   // a finished top-level tween is killed (and its handle goes empty)
    const Object* Target = nullptr;
    std::shared_ptr<ObjectHandle> TargetHandle;

    // Callbacks run on the main thread from the scene's tween update (or inside Kill/Complete); they may
    // create, kill, complete or restart any tween, this one included.
    std::function<void()> OnStart;         // once, when the first loop begins (after the delay)
    std::function<void()> OnUpdate;        // after every move of the playhead
    std::function<void()> OnStepComplete;  // at the end of every loop
    std::function<void()> OnComplete;      // when the last loop ends
    std::function<void()> OnKill;          // when the tween dies (not when its target was destroyed)

    // ---- state ----
    double Position = 0;  // seconds since the tween began, delay included
    int CompletedLoops = 0;
    bool Updated = false;  // has been given time at least once
    bool Started = false;  // start values taken, OnStart run
    bool Complete = false;
    bool Killed = false;
    bool Paused = false;
    bool Nested = false;
    TweenCore* Parent = nullptr;  // the sequence that owns it, when nested
    unsigned Generation = 0;      // bumped by restarts, completions and kills, so an interrupted walk stops

    bool TargetAlive() const { return !TargetHandle || TargetHandle->Target; }
    // Length of all loops without the delay; infinity for endless loops.
    double TotalDuration() const;
    // Delay plus all loops: the room it takes in a sequence.
    double Span() const { return Delay + TotalDuration(); }
    float EaseAt(float t) const;

    // Moves the playhead by dt seconds.
    void Advance(double dt) { GoTo(Position + dt, false); }
    // Moves the playhead to `time` (delay included); toEnd completes the tween at once (endless loops end
    // with the loop under way).
    void GoTo(double time, bool toEnd);
    void Kill(bool complete);
    // Stops without any callback and without touching the target: its target was destroyed.
    void KillSilently();
    // Back to the start: start values put back (restoreValues), loops and completion forgotten; no callbacks.
    void Rewind(bool restoreValues);

    // For the incremental loops of a sequence: start and end move on by one loop's change.
    virtual void AddIncrement() {}

protected:
    // Takes the start values (and works out the end value of relative tweens).
    virtual void Startup() {}
    // The distance a speed-based tween covers, in the units of its speed.
    virtual double Distance() const { return 0; }
    // Shows the state `pos` seconds into loop number `loop`.
    virtual void Render(int loop, double pos) = 0;
    // Brings a loop to its end before the next begins.
    virtual void FinishLoop(int loop) { Render(loop, Duration); }
    virtual void BeginLoop(int /*loop*/) {}
    virtual void RestoreStart() {}
    virtual void KillChildren(bool /*silently*/) {}

    // Runs a callback slot; the callback may replace it meanwhile.
    static void Invoke(std::function<void()>& slot);

    friend class SequenceCore;
};

}  // namespace engine::detail
