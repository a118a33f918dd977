/*
 * Moves one tween's playhead and works out from it the loop, the time inside that loop and the
 * callbacks due. GoTo is the centre: Advance and Kill go through it, and it drives the virtual
 * Startup, Render, FinishLoop and BeginLoop of the derived cores. Callbacks may kill or rewind the
 * tween in the middle of a move, so GoTo checks after them whether it may go on.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {
namespace {

// A stream prints 0 as "0", where std::to_string would give "0.000000".
std::string Text(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

double TweenCore::TotalDuration() const {
    if (Loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(Duration) * Loops;
}

float TweenCore::EaseAt(float t) const {
    return CustomEase ? EvaluateEase(EaseType, t, EaseOvershoot, EasePeriod) : EvaluateEase(EaseType, t);
}

void TweenCore::Invoke(std::function<void()>& slot) {
    if (!slot) return;
    // The function is moved out first, so a callback that assigns its own slot does not destroy
    // itself while running. The slot is empty meanwhile, so a nested Invoke of it does nothing.
    std::function<void()> fn = std::move(slot);
    slot = nullptr;
    fn();
    if (!slot) slot = std::move(fn);
}

void TweenCore::GoTo(double time, bool toEnd) {
    if (Killed) return;
    if (!TargetAlive()) {
        KillSilently();
        return;
    }
    // Kills and rewinds bump Generation. Killed alone would miss a restart, and the rest of this
    // move would overwrite the rewound state.
    const unsigned generation = Generation;
    auto interrupted = [&] { return Killed || Generation != generation; };

    Updated = true;
    Position = time;
    if (!toEnd && time < Delay - TweenTimeEpsilon) {
        // Back in the delay (a parent sequence playing backwards, or a restart): shows the start.
        if (Started) {
            CompletedLoops = 0;
            Complete = false;
            Render(0, 0);
        }
        return;
    }
    if (!Started) {
        Started = true;
        Startup();
        if (interrupted()) return;
        // Distance is known only after Startup has taken the start values: speed 5 over distance
        // 20 gives 4 s. Started keeps this from converting twice.
        if (SpeedBased) {
            float speed = Duration;
            if (speed <= 0) {
                Log::Error("Tween: a speed-based tween needs a speed above 0, got " + Text(speed) +
                           "; it ends at once");
                Duration = 0;
            } else {
                Duration = static_cast<float>(Distance() / speed);
            }
        }
        Invoke(OnStart);
        if (interrupted()) return;
    }

    const double d = Duration;
    const double local = std::max(0.0, time - Delay);
    int loop = 0;
    double pos = d;
    bool done = false;
    // Also keeps the division below from a zero duration. With 3 loops, loop is 2, so
    // OnStepComplete still runs three times.
    if (d <= TweenTimeEpsilon) {
        // Nothing to play: ends on the first update, whatever the loops.
        done = true;
        loop = Loops > 0 ? Loops - 1 : 0;
        pos = 0;
    } else if (Loops > 0 && local >= d * Loops - TweenTimeEpsilon) {
        done = true;
        loop = Loops - 1;
    } else {
        // With d = 2, local 5 gives loop 2 and pos 1. Local 1.999995 counts as loop 1, and the max
        // lifts its slightly negative pos to 0.
        loop = static_cast<int>(std::floor((local + TweenTimeEpsilon) / d));
        pos = std::max(0.0, local - loop * d);
        if (toEnd) {
            done = true;
            pos = d;
        }
    }
    if (toEnd && Loops > 0) Position = Delay + d * Loops;

    // A parent sequence playing backwards takes the tween back over finished loops.
    if (loop < CompletedLoops) CompletedLoops = loop;
    if (!done) Complete = false;
    // A long step passes loops one by one: with d = 0.5, going from 0 to 1.2 s ends loops 0 and 1,
    // each with its callback, then renders loop 2 at 0.2 s.
    while (CompletedLoops < loop) {
        FinishLoop(CompletedLoops);
        if (interrupted()) return;
        ++CompletedLoops;
        Invoke(OnStepComplete);
        if (interrupted()) return;
        BeginLoop(CompletedLoops);
        if (interrupted()) return;
    }
    Render(loop, pos);
    if (interrupted()) return;
    Invoke(OnUpdate);
    if (interrupted()) return;
    if (done && !Complete) {
        // Set before the callbacks, so they see a finished tween and a later move to the end does
        // not report it twice.
        Complete = true;
        CompletedLoops = loop + 1;
        Invoke(OnStepComplete);
        if (interrupted()) return;
        Invoke(OnComplete);
    }
}

void TweenCore::Kill(bool complete) {
    if (Killed) return;
    if (complete && !Complete) {
        GoTo(Position, true);
        // A callback or a destroyed target may have killed it during GoTo; going on would run
        // OnKill a second time.
        if (Killed) return;
    }
    // Marked dead before OnKill, so a Kill called from that callback returns at once.
    Killed = true;
    ++Generation;
    KillChildren(false);
    Invoke(OnKill);
}

void TweenCore::KillSilently() {
    if (Killed) return;
    Killed = true;
    ++Generation;
    KillChildren(true);
}

void TweenCore::Rewind(bool restoreValues) {
    ++Generation;
    // Before the start there are no start values to put back. Started itself stays set, so OnStart
    // and the speed conversion are not repeated.
    if (Started && restoreValues) RestoreStart();
    Position = 0;
    CompletedLoops = 0;
    Complete = false;
}

}  // namespace engine::detail
