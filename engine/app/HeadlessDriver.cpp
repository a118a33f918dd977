/*
 * Run attaches the scene if needed and calls Frame until the count is reached or quit is
 * requested; Frame steps the scene by the fixed FrameTime and then opens the next input frame.
 */
#include "engine/app/HeadlessDriver.h"

#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

HeadlessDriver::HeadlessDriver(HeadlessOptions o) : options(o) {
    Application::SetHeadless(true);
    if (options.ResetClock) Time::Reset(true);
}

HeadlessDriver::~HeadlessDriver() {
    renderer.reset();
    Application::SetHeadless(false);
}

void HeadlessDriver::Attach(Scene& s) {
    renderer.reset();
    scene = &s;
    renderer = std::make_unique<SceneRenderer>(s, nullBackend);
}

void HeadlessDriver::Frame() {
    if (!scene) return;
    scene->Step(options.FrameTime);
    // Presses and releases fed between frames (by tests and bots) belong to the frame that follows them.
    Input::BeginFrame();
}

int HeadlessDriver::Run(Scene& s) {
    if (scene != &s) Attach(s);
    Application::ResetQuit();
    auto start = std::chrono::steady_clock::now();
    int frames = 0;
    while ((options.Frames < 0 || frames < options.Frames) && !Application::isQuitting()) {
        Frame();
        ++frames;
        if (options.Paced) {
            // Due times count from the start, not from the previous frame, so sleep errors do not
            // add up: at 1/60 s per frame, frame 120 is due 2 s after the start.
            auto due = start + std::chrono::duration<double>(frames * static_cast<double>(options.FrameTime));
            std::this_thread::sleep_until(due);
        }
    }
    return frames;
}

}  // namespace engine
