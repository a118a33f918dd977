// Application-wide settings that the frame drivers read, such as the frame rate to pace the windowed game to.
// Main thread only.
#pragma once

namespace engine {

class Application {
public:
    // Frames per second the windowed driver aims for; 0 or less (the default is -1) leaves pacing to vsync.
    static int targetFrameRate();
    static void setTargetFrameRate(int framesPerSecond);
};

}  // namespace engine
