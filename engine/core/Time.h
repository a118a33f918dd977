// The engine's clock: scaled and unscaled frame time, the fixed step and real time since start-up.
// The clock is either real (the windowed game) or virtual (tests and headless runs), advanced once per frame.
#pragma once

namespace engine {

class Time {
public:
    // Scaled time of the current frame, in seconds (0 while paused by a time scale of 0).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Inside FixedUpdate, deltaTime reads the fixed step.
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float timeScale();
    static void setTimeScale(float scale);
    // Scaled and unscaled time since the scene started, in seconds.
    static float time();
    static float unscaledTime();
    static float fixedTime();
    // Real time since start-up as a 32-bit float; on the virtual clock, the sum of frame times.
    static float realtimeSinceStartup();
    static long frameCount();
    // The longest frame the simulation advances by; longer real frames are cut to this.
    static float maximumDeltaTime();

    static bool isVirtual();
    // Switches between the virtual clock (tests, headless) and the steady real clock. Resets all counters.
    static void Reset(bool virtualClock);

    // Called by the frame driver: starts a frame that lasted `unscaledSeconds` (virtual clock) or measures
    // the real time since the previous frame (real clock, argument ignored).
    static void BeginFrame(float unscaledSeconds);
    static void BeginFixedStep();
    static void EndFixedStep();
    // Fixed steps that are due: the scaled time not yet covered by fixed steps, in whole steps.
    static int DueFixedSteps();
    // Forgets fixed steps that could not be run in time, so a slow frame does not snowball.
    static void DropFixedBacklog();
    // Lets a test move real time forward without a frame (virtual clock only).
    static void AdvanceRealtime(float seconds);
};

}  // namespace engine
