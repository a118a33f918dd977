// Runs callbacks after a delay in real (unscaled) seconds, or after a number of frames at the end of the
// frame. Nearly every timed step of the game goes through here. Events due in the same frame run in reverse
// order of scheduling.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/flow/DelayedEvent.h"
#include "framework/flow/SingletonBehaviour.h"

namespace Classes::Core {

using DelayedEventRef = std::shared_ptr<DelayedEvent>;

class GameScheduler : public SingletonBehaviour<GameScheduler> {
public:
    // Null when the callback ran at once (|delay| < 0.001 s) or was dropped (scheduler disabled).
    static DelayedEventRef Schedule(float delay, DelayedEvent::Action callback);
    // The same with a one-argument callback; stored even while the scheduler is disabled.
    static DelayedEventRef Schedule(float delay, DelayedEvent::ActionArg callbackArg, std::any arg);
    // Runs at the end of this frame.
    static void ScheduleInNextFrame(DelayedEvent::Action action);
    // Runs after `frames` ends of frame; 0 runs at once, a negative count at the start of the routine.
    static void ScheduleInNextFrame(DelayedEvent::Action action, int frames);
    // Removes a pending event and clears the caller's reference; does nothing for an event that already ran.
    static void Cancel(DelayedEventRef& delayedEvent);

    const std::vector<DelayedEventRef>& ActiveEvents() const { return m_ActiveEvents; }

    void Update() override;
    void OnDisable() override;

private:
    static void StartFrameDelayed(DelayedEvent::Action action, int frames);
    std::vector<DelayedEventRef> m_ActiveEvents;
};

}  // namespace Classes::Core
