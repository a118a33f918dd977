// The settings and controls every tween handle has (Tween and Sequence): fluent setters that return the
// handle, playback control and queries. A handle holds its tween weakly: once the tween is dead (finished and
// auto-killed, killed, or its target destroyed) every call is a no-op and the queries read false or 0.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class Object;
class Sequence;
class TweenManager;
namespace detail {
class TweenCore;
}

template <class Self>
class TweenControls {
public:
    // ---- settings: timing settings (loops, delay, speed, clock) only before the first update ----
    Self& SetEase(Ease ease);
    // overshootOrAmplitude and period as in EvaluateEase (back overshoot, elastic amplitude and period,
    // flash count and weight).
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0);
    // loops: how many times it plays (-1: for ever; 0 reads as 1).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds before the first loop begins (also inside a sequence, where it lengthens the tween's room).
    Self& SetDelay(float seconds);
    // The duration given at creation is a speed (units per second: world units, degrees for rotations,
    // colour channels...) and the duration is worked out from the distance when the tween starts.
    Self& SetSpeedBased(bool speedBased = true);
    // true: runs on unscaled real time, so it keeps going while the time scale is 0.
    Self& SetUpdate(bool unscaledTime);
    // The end value is an offset from the value at the start (for rotations: a turn after the start one).
    Self& SetRelative(bool relative = true);
    // When the object is destroyed the tween stops silently, without touching anything; also the key of
    // KillTweensOf. Tweens of a transform have it as their target already.
    Self& SetTarget(const Object* target);
    // false keeps a finished tween alive (paused at its end) so that it can be restarted.
    Self& SetAutoKill(bool autoKill);

    // ---- callbacks (main thread, from the scene's tween update; they may start, kill or complete any tween)
    // ----
    Self& OnStart(std::function<void()> callback);   // once, when the first loop begins (after the delay)
    Self& OnUpdate(std::function<void()> callback);  // after each frame's new value is set
    Self& OnStepComplete(std::function<void()> callback);  // at the end of every loop
    Self& OnComplete(std::function<void()> callback);      // when the last loop has ended
    Self& OnKill(std::function<void()> callback);          // when it dies, but not for a destroyed target

    // ---- control (a tween inside a sequence is controlled through its sequence) ----
    Self& Pause();
    Self& Play();
    // From the start again (delay included), playing.
    Self& Restart();
    // complete: first jump to the end and run what is still due (nested tweens' completions, pending sequence
    // callbacks, OnComplete). Then OnKill. No-op on a dead tween.
    void Kill(bool complete = false);
    // Jumps to the end values and runs what is still due, as Kill(true) but without the kill itself (a
    // finished auto-kill tween dies right after).
    void Complete();

    // ---- queries ----
    bool IsActive() const;   // alive (not killed, not finished and auto-killed)
    bool IsPlaying() const;  // alive, not paused and not finished
    bool IsComplete() const;
    // Seconds played, delay excluded, all loops included.
    float Elapsed() const;
    // Seconds of one loop, or of all loops (infinity for endless ones); a speed-based tween knows it once
    // started (0 before).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }
    // The same tween, or both empty.
    template <class Other>
    bool operator==(const TweenControls<Other>& other) const {
        return !core.owner_before(other.core) && !other.core.owner_before(core);
    }

protected:
    TweenControls() = default;
    explicit TweenControls(std::weak_ptr<detail::TweenCore> c) : core(std::move(c)) {}
    // The tween if alive and not inside a sequence, else null with an error naming `operation`.
    std::shared_ptr<detail::TweenCore> Controllable(std::string_view operation) const;
    // The tween if alive and its timing can still change, else null with an error naming `operation`.
    std::shared_ptr<detail::TweenCore> Configurable(std::string_view operation) const;
    Self& self() { return static_cast<Self&>(*this); }

    std::weak_ptr<detail::TweenCore> core;

    template <class>
    friend class TweenControls;
    friend class Sequence;
    friend class TweenManager;
};

}  // namespace engine
