/*
 * Keeps timed callbacks in a list that Update checks against real time, and runs frame-counted
 * ones as routines that wait for ends of frame. Both paths go through the singleton, which is
 * created on demand. Cancel works only on events still in the list; frame-counted callbacks hand
 * out no reference to cancel them by.
 */
#include "framework/flow/GameScheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace Classes::Core {
namespace {

constexpr float kImmediate = 0.001f;

// The routine owns its copy of the action across the waits. With a count of zero or less the loop
// is skipped and the action runs straight away.
engine::Routine RunAfterEndsOfFrame(DelayedEvent::Action action, int frames) {
    for (int i = 0; i < frames; ++i) co_yield engine::WaitForEndOfFrame{};
    action();
}

}  // namespace

DelayedEventRef GameScheduler::Schedule(float delay, DelayedEvent::Action callback) {
    GameScheduler* s = Instance();
    // Checked before the immediate case, so a disabled scheduler drops even a callback with zero
    // delay.
    if (!s || !s->enabled()) return nullptr;
    // Only delays close to zero run here. A delay of -5 is queued with an end time already past,
    // so it runs in the next Update.
    if (std::fabs(delay) < kImmediate) {
        if (callback) callback();
        return nullptr;
    }
    auto e = std::make_shared<DelayedEvent>();
    e->Reset();
    e->SetEndTime(engine::Time::realtimeSinceStartup() + delay);
    e->SetCallback(std::move(callback));
    s->m_ActiveEvents.push_back(e);
    return e;
}

DelayedEventRef GameScheduler::Schedule(float delay, DelayedEvent::ActionArg callbackArg, std::any arg) {
    GameScheduler* s = Instance();
    if (!s) return nullptr;
    if (std::fabs(delay) < kImmediate) {
        if (callbackArg) callbackArg(arg);
        return nullptr;
    }
    auto e = std::make_shared<DelayedEvent>();
    e->Reset();
    e->SetEndTime(engine::Time::realtimeSinceStartup() + delay);
    e->SetCallbackArg(std::move(callbackArg));
    e->SetArgument(std::move(arg));
    s->m_ActiveEvents.push_back(e);
    return e;
}

void GameScheduler::ScheduleInNextFrame(DelayedEvent::Action action) { StartFrameDelayed(std::move(action), 1); }

void GameScheduler::ScheduleInNextFrame(DelayedEvent::Action action, int frames) {
    if (frames == 0) {
        if (action) action();
        return;
    }
    StartFrameDelayed(std::move(action), frames);
}

void GameScheduler::StartFrameDelayed(DelayedEvent::Action action, int frames) {
    GameScheduler* s = Instance();
    if (!s) return;
    if (!s->gameObject()->activeInHierarchy()) {
        engine::Log::Error("GameScheduler: a frame-delayed callback cannot start while the scheduler's object "
                           "is inactive; it is dropped");
        return;
    }
    // Calling an empty std::function throws, so a missing action becomes one that does nothing.
    DelayedEvent::Action safe = action ? std::move(action) : [] {};
    s->StartRoutine(RunAfterEndsOfFrame(std::move(safe), frames));
}

void GameScheduler::Cancel(DelayedEventRef& delayedEvent) {
    // IsExist rather than Instance, so that cancelling never creates a scheduler.
    if (!delayedEvent || !IsExist()) return;
    auto& events = Instance()->m_ActiveEvents;
    auto it = std::find(events.begin(), events.end(), delayedEvent);
    if (it == events.end()) return;
    events.erase(it);
    delayedEvent.reset();
}

void GameScheduler::Update() {
    const float now = engine::Time::realtimeSinceStartup();
    // The start is fixed: events that callbacks schedule during the walk wait for a later frame.
    for (long i = static_cast<long>(m_ActiveEvents.size()) - 1; i >= 0; --i) {
        // A callback may cancel events or clear the list. If the one at index 2 empties it, i is 1
        // and the last index -1, so the walk stops; the signed cast keeps that -1 from wrapping.
        if (i > static_cast<long>(m_ActiveEvents.size()) - 1) break;
        if (now < m_ActiveEvents[static_cast<size_t>(i)]->EndTime()) continue;
        DelayedEventRef e = m_ActiveEvents[static_cast<size_t>(i)];
        // Erased before it runs, so the callback cannot cancel or rerun its own event; e keeps it
        // alive meanwhile. Walking backwards, the erase shifts no index still to be visited.
        m_ActiveEvents.erase(m_ActiveEvents.begin() + i);
        if (e->Callback()) e->Callback()();
        else if (e->CallbackArg()) e->CallbackArg()(e->Argument());
    }
}

// Pending events are dropped without running.
void GameScheduler::OnDisable() { m_ActiveEvents.clear(); }

}  // namespace Classes::Core

TIPSY_COMPONENT(Classes::Core::GameScheduler);
