// Application-wide settings that the frame drivers read, such as the frame rate to pace the windowed game to.
// Main thread only.
#pragma once

namespace engine {

class Application {
public:
    // Frames per second the windowed driver aims for; 0 or less (the default is -1) leaves pacing to vsync.
    static int targetFrameRate();
    static void setTargetFrameRate(int framesPerSecond);

    // The frame driver ends the run after the current frame.
    static void Quit();
    static bool isQuitting();
    // The window lost focus or was minimised; nothing steps until it comes back.
    static bool isPaused();
    // No window and no GPU: the null renderer on the virtual clock.
    static bool isHeadless();
    // Kept up to date by the frame drivers.
    static void SetPaused(bool paused);
    static void SetHeadless(bool headless);
    static void ResetQuit();
};

}  // namespace engine
