/*
 * Keeps the run flags and the target frame rate in function-local statics behind static accessors;
 * setters only store a value, so a change has no effect until some caller reads it back.
 */
#include "engine/core/Application.h"

namespace engine {
namespace {

int& TargetFrameRate() {
    static int value = -1;
    return value;
}

struct RunState {
    bool quitting = false;
    bool paused = false;
    bool headless = false;
};

RunState& Run() {
    static RunState state;
    return state;
}

}  // namespace

int Application::targetFrameRate() {
    return TargetFrameRate();
}

void Application::setTargetFrameRate(int framesPerSecond) {
    TargetFrameRate() = framesPerSecond;
}

void Application::Quit() { Run().quitting = true; }
bool Application::isQuitting() { return Run().quitting; }
bool Application::isPaused() { return Run().paused; }
bool Application::isHeadless() { return Run().headless; }
void Application::SetPaused(bool paused) { Run().paused = paused; }
void Application::SetHeadless(bool headless) { Run().headless = headless; }
// Nothing else here clears the flag, so it outlasts a run until this call.
void Application::ResetQuit() { Run().quitting = false; }

}  // namespace engine
