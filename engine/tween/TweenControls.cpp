/*
 * Turns calls on a tween handle into reads and writes of the shared core behind it. A call locks
 * the weak pointer first, and setters return the handle even when nothing was changed, so a chain
 * on a dead tween keeps working. Timing settings pass through Configurable and playback control
 * through Controllable; ease, target, auto-kill and callbacks skip both gates and can change at
 * any time while the core exists. The core does the actual work when its manager or sequence gives
 * it time.
 */
#include "engine/tween/TweenControls.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace engine {
namespace {

// Self is known at compile time, so the message names the handle type the caller used:
// Where<Sequence>("Pause") gives "Sequence.Pause".
template <class Self>
std::string Where(std::string_view operation) {
    return std::string(std::is_same_v<Self, Sequence> ? "Sequence." : "Tween.") + std::string(operation);
}

}  // namespace

template <class Self>
std::shared_ptr<detail::TweenCore> TweenControls<Self>::Controllable(std::string_view operation) const {
    auto c = core.lock();
    if (!c || c->Killed) return nullptr;
    // A dead tween is refused silently, a nested one with an error: its playhead belongs to the
    // parent sequence, and moving it alone would put the two out of step.
    if (c->Nested) {
        Log::Error(Where<Self>(operation) + ": the tween is inside a sequence; control the sequence instead");
        return nullptr;
    }
    return c;
}

template <class Self>
std::shared_ptr<detail::TweenCore> TweenControls<Self>::Configurable(std::string_view operation) const {
    auto c = core.lock();
    if (!c || c->Killed) return nullptr;
    if (c->Nested) {
        Log::Error(Where<Self>(operation) +
                   ": the tween is already in a sequence; set it up before adding it");
        return nullptr;
    }
    // GoTo sets Updated on the first move, even while the delay is still running, and Rewind
    // leaves it set, so a restart does not reopen these settings.
    if (c->Updated) {
        Log::Error(Where<Self>(operation) +
                   ": the tween is already playing; set it up in the frame it is made");
        return nullptr;
    }
    return c;
}

template <class Self>
Self& TweenControls<Self>::SetEase(Ease ease) {
    if (auto c = core.lock()) {
        c->EaseType = ease;
        // Makes EaseAt ignore any overshoot and period left by the other overload.
        c->CustomEase = false;
    }
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (auto c = core.lock()) {
        c->EaseType = ease;
        c->CustomEase = true;
        c->EaseOvershoot = overshootOrAmplitude;
        c->EasePeriod = period;
    }
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetLoops(int loops, LoopType type) {
    if (auto c = Configurable("SetLoops")) {
        if (loops < -1) {
            Log::Error(Where<Self>("SetLoops") + ": loops must be -1 (for ever) or more, got " +
                       std::to_string(loops) + "; it loops for ever");
            loops = -1;
        }
        // TotalDuration and GoTo expect a negative count for endless loops or at least 1, so 0 is
        // stored as 1; -3 has already become -1 above.
        c->Loops = loops == 0 ? 1 : loops;
        c->Loop = type;
    }
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
    // A negative delay becomes 0, as GoTo subtracts the delay from the playhead and would
    // otherwise begin part of the way in.
    if (auto c = Configurable("SetDelay")) c->Delay = std::max(0.0f, seconds);
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetSpeedBased(bool speedBased) {
    // Decided at compile time: for a Sequence only the warning remains, and the core is not looked
    // at.
    if constexpr (std::is_same_v<Self, Sequence>) {
        Log::Warning("Sequence.SetSpeedBased: a sequence has no speed of its own; ignored");
    } else if (auto c = Configurable("SetSpeedBased")) {
        c->SpeedBased = speedBased;
    }
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetUpdate(bool unscaledTime) {
    if (auto c = Configurable("SetUpdate")) c->Unscaled = unscaledTime;
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetRelative(bool relative) {
    if (auto c = Configurable("SetRelative")) c->Relative = relative;
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetTarget(const Object* target) {
    // Both fields change together: KillTweensOf compares the Target address, while TargetHandle
    // tells whether that object still lives. A null target clears both, and TargetAlive then reads
    // true.
    if (auto c = core.lock()) {
        c->Target = target;
        c->TargetHandle = target ? target->Handle() : nullptr;
    }
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetAutoKill(bool autoKill) {
    // Read right after the tween completes, by the manager's update or by Complete below.
    if (auto c = core.lock()) c->AutoKill = autoKill;
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnStart(std::function<void()> callback) {
    // One slot per event: a new callback replaces the earlier one. Started survives a Rewind, so a
    // restart does not run OnStart again.
    if (auto c = core.lock()) c->OnStart = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnUpdate(std::function<void()> callback) {
    if (auto c = core.lock()) c->OnUpdate = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnStepComplete(std::function<void()> callback) {
    if (auto c = core.lock()) c->OnStepComplete = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnComplete(std::function<void()> callback) {
    if (auto c = core.lock()) c->OnComplete = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnKill(std::function<void()> callback) {
    if (auto c = core.lock()) c->OnKill = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControls<Self>::Pause() {
    // Only the manager's update looks at Paused; GoTo does not, so a paused tween can still be
    // completed.
    if (auto c = Controllable("Pause")) c->Paused = true;
    return self();
}

template <class Self>
Self& TweenControls<Self>::Play() {
    if (auto c = Controllable("Play")) c->Paused = false;
    return self();
}

template <class Self>
Self& TweenControls<Self>::Restart() {
    if (auto c = Controllable("Restart")) {
        // Rewind clears Complete, without which the manager would go on skipping a finished tween.
        // It also stops a GoTo under way, so a callback may restart its own tween.
        c->Rewind(true);
        c->Paused = false;
    }
    return self();
}

template <class Self>
void TweenControls<Self>::Kill(bool complete) {
    if (auto c = Controllable("Kill")) c->Kill(complete);
}

template <class Self>
void TweenControls<Self>::Complete() {
    // The locked pointer keeps the core alive while callbacks run, even if one of them drops the
    // tween.
    auto c = Controllable("Complete");
    if (!c || c->Complete) return;
    c->GoTo(c->Position, true);
    // Complete is tested again because a callback run by GoTo may have restarted the tween, which
    // must then live on.
    if (c->Complete && c->AutoKill) c->Kill(false);
}

template <class Self>
bool TweenControls<Self>::IsActive() const {
    auto c = core.lock();
    return c && !c->Killed;
}

template <class Self>
bool TweenControls<Self>::IsPlaying() const {
    auto c = core.lock();
    // True during the delay as well, since only the flags count and not the playhead.
    return c && !c->Killed && !c->Paused && !c->Complete;
}

template <class Self>
bool TweenControls<Self>::IsComplete() const {
    auto c = core.lock();
    return c && c->Complete;
}

template <class Self>
float TweenControls<Self>::Elapsed() const {
    auto c = core.lock();
    if (!c) return 0;
    // With a delay of 1 and three loops of 2 s, position 0.4 gives 0 and position 9 gives 6.
    // Endless loops have no upper limit here.
    return static_cast<float>(std::clamp(c->Position - c->Delay, 0.0, c->TotalDuration()));
}

template <class Self>
float TweenControls<Self>::Duration(bool includeLoops) const {
    auto c = core.lock();
    // Until a speed-based tween starts, its Duration field holds a speed, which must not be passed
    // off as seconds.
    if (!c || (c->SpeedBased && !c->Started)) return 0;
    return includeLoops ? static_cast<float>(c->TotalDuration()) : c->Duration;
}

template <class Self>
int TweenControls<Self>::CompletedLoops() const {
    auto c = core.lock();
    return c ? c->CompletedLoops : 0;
}

// The template bodies live in this .cpp, so both handle types are instantiated here; another Self
// would fail to link without its own line.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

}  // namespace engine
