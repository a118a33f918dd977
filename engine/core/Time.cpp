/*
 * Keeps one shared clock record that the static Time functions read and change. BeginFrame moves
 * scaled and unscaled time forward. Fixed steps then bring fixedTime up to the scaled time, each
 * between BeginFixedStep and EndFixedStep, while DueFixedSteps tells how many remain. Between
 * those two calls deltaTime and time report fixed-step values.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

struct Clock {
    bool isVirtual = true;
    float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f, timeScale = 1;
    double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0;
    long frameCount = 0;
    bool inFixedStep = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastFrame = start;
};

Clock& C() {
    static Clock clock;
    return clock;
}

double RealNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - C().start).count();
}

}  // namespace

float Time::deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
// The floor keeps the division in DueFixedSteps away from zero.
void Time::setFixedDeltaTime(float seconds) { C().fixedDeltaTime = std::max(0.0001f, seconds); }
float Time::timeScale() { return C().timeScale; }
void Time::setTimeScale(float scale) { C().timeScale = std::max(0.0f, scale); }
float Time::time() { return static_cast<float>(C().inFixedStep ? C().fixedTime : C().time); }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(C().fixedTime); }
long Time::frameCount() { return C().frameCount; }
float Time::maximumDeltaTime() { return 1.0f / 3.0f; }
bool Time::isVirtual() { return C().isVirtual; }

float Time::realtimeSinceStartup() {
    return static_cast<float>(C().isVirtual ? C().realtime : RealNow());
}

void Time::Reset(bool virtualClock) {
    // A fresh record also brings back the default fixed step and time scale, and moves both
    // real-clock start points to now.
    C() = Clock{};
    C().isVirtual = virtualClock;
}

void Time::BeginFrame(float unscaledSeconds) {
    auto& c = C();
    if (c.isVirtual) {
        c.realtime += unscaledSeconds;
    } else {
        auto now = std::chrono::steady_clock::now();
        unscaledSeconds = std::chrono::duration<float>(now - c.lastFrame).count();
        c.lastFrame = now;
    }
    // Only simulated time is capped; realtime keeps the full length. At a time scale of 0.5, a
    // virtual frame of 2 s adds 2 to realtime, 1/3 to unscaledTime and 1/6 to time.
    c.unscaledDeltaTime = std::min(unscaledSeconds, maximumDeltaTime());
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    c.unscaledTime += c.unscaledDeltaTime;
    c.time += c.deltaTime;
    ++c.frameCount;
}

void Time::BeginFixedStep() {
    C().inFixedStep = true;
    C().fixedTime += C().fixedDeltaTime;
}

void Time::EndFixedStep() { C().inFixedStep = false; }

// With time 0.05, fixedTime 0 and a step of 0.02 the quotient is 2.5, so 2 steps are due; the
// remaining 0.01 carries over to later frames.
int Time::DueFixedSteps() {
    // A small tolerance keeps float sums like 0.02 * 50 from missing a step by a rounding error.
    double due = (C().time - C().fixedTime) / C().fixedDeltaTime + 1e-4;
    return due > 0 ? static_cast<int>(due) : 0;
}

void Time::DropFixedBacklog() {
    int due = DueFixedSteps();
    // Skips whole steps only, so a started fraction of a step still counts towards the next one.
    C().fixedTime += due * static_cast<double>(C().fixedDeltaTime);
}

void Time::AdvanceRealtime(float seconds) {
    if (C().isVirtual) C().realtime += seconds;
}

}  // namespace engine
