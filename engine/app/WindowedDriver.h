// Runs a scene in a window: SDL2 with an OpenGL 3.3 core context, portrait 540 x 960 by default, resizable
// with the picture letterboxed to the starting aspect, F11 for fullscreen, F12 for a screenshot in the data
// directory, vsync. Focus loss or minimising pauses the game (components get OnApplicationPause) until the
// window comes back. The clock is real, or virtual for reproducible pictures (--screenshot). A testers'
// debug panel handed to DebugUi is drawn over the picture and takes the events it uses.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/input/SdlInput.h"
#include "engine/render/GlBackend.h"
#include "engine/render/GlWindow.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

struct WindowedOptions {
    WindowOptions Window;
    int Frames = -1;                 // frames Run() draws; negative runs until the window closes
    bool VirtualClock = false;       // step fixed frame times instead of real time
    float FrameTime = 1.0f / 60.0f;  // per frame on the virtual clock
    std::string ScreenshotPath;      // written after the last frame of Run() when set
    // QualitySettings level ("Low" 0, "Medium" 1, "High" 2); -1 picks by the GPU: Medium on a software
    // renderer (no multisampling, a 1024 shadow map), High on a real GPU.
    int QualityLevel = -1;
};

class WindowedDriver {
public:
    explicit WindowedDriver(WindowedOptions options = {});
    ~WindowedDriver();

    // Opens the window and GL; false (with the reason logged) when there is no display or no GL 3.3.
    bool Open();
    void Attach(Scene& scene);
    // One frame: events, the scene's step (drawing included), then the swap. Fills `capture` with the
    // picture before the swap when given. False once the window was closed or Application::Quit() called.
    bool Frame(Screenshot* capture = nullptr);
    // Frames until the count or quit; writes the screenshot of the last one when asked. Returns the exit
    // code (0, or 1 when the screenshot could not be written).
    int Run(Scene& scene);

    GlBackend* backend() { return glBackend.get(); }
    GlWindow* window() { return glWindow.get(); }
    SceneRenderer* renderer() { return sceneRenderer.get(); }
    // Where F12 writes: <data directory>/screenshots/tipsy-<date>-<time>.png
    static std::string ScreenshotFileName();

private:
    void HandleEvents();
    void UpdateViewport();
    void ChooseQuality();
    void SetPaused(bool paused);
    // Waits out the rest of the frame when Application::targetFrameRate() asks for a rate.
    void Pace();

    WindowedOptions options;
    std::unique_ptr<GlWindow> glWindow;
    std::unique_ptr<GlBackend> glBackend;
    std::unique_ptr<SceneRenderer> sceneRenderer;
    Scene* scene = nullptr;
    ScreenMapping mapping;
    float aspect = 540.0f / 960.0f;
    bool closed = false;
    bool paused = false;
    bool screenshotRequested = false;
    std::chrono::steady_clock::time_point lastSwap = std::chrono::steady_clock::now();
};

}  // namespace engine
