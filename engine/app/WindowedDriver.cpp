/*
 * Run calls Frame in a loop, and Frame opens an input frame, drains the SDL events, steps the
 * scene, draws the debug UI, swaps and paces. Open has to succeed first, since Frame returns false
 * without a window and Attach builds a renderer only once the GL backend exists. Event handling
 * leaves its results in the closed, paused and screenshotRequested flags, which Frame acts on
 * afterwards. UpdateViewport keeps the GL viewport, the Screen size and the pointer mapping in
 * agreement.
 */
#include "engine/app/WindowedDriver.h"

#include <epoxy/gl.h>
// epoxy first: SDL must not bring its own GL declarations.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/debugui/DebugUi.h"
#include "engine/input/Haptics.h"
#include "engine/input/Input.h"
#include "engine/platform/DataDirectory.h"
#include "engine/render/QualitySettings.h"

namespace engine {

WindowedDriver::WindowedDriver(WindowedOptions o) : options(std::move(o)) {
    // Fixed for the driver's life, whatever the window is resized to; 540 x 960 gives 0.5625. The
    // lower bound of 1 avoids a division by zero.
    aspect = static_cast<float>(std::max(options.Window.Width, 1)) /
             static_cast<float>(std::max(options.Window.Height, 1));
}

WindowedDriver::~WindowedDriver() {
    // Teardown runs roughly opposite to Open, with the users of GL going before the window.
    // glWindow stays set only after a successful Open, so it also tells whether DebugUi and
    // SdlInput were started.
    sceneRenderer.reset();
    if (glWindow) DebugUi::Detach();
    glBackend.reset();
    if (glWindow) SdlInput::Close();
    glWindow.reset();
}

bool WindowedDriver::Open() {
    Application::SetHeadless(false);
    glWindow = std::make_unique<GlWindow>(options.Window);
    if (!glWindow->ok()) {
        glWindow.reset();
        return false;
    }
    glBackend = std::make_unique<GlBackend>();
    // Needs the window for its renderer name, as UpdateViewport below needs both window and
    // backend, so neither can run earlier.
    ChooseQuality();
    SdlInput::Open();
    DebugUi::Attach(glWindow->handle());
    Time::Reset(options.VirtualClock);
    UpdateViewport();
    Log::Info("Window " + std::to_string(options.Window.Width) + "x" + std::to_string(options.Window.Height) +
              " on " + glWindow->RendererName());
    return true;
}

void WindowedDriver::ChooseQuality() {
    int level = options.QualityLevel;
    if (level < 0) {
        std::string gpu = glWindow->RendererName();
        bool software = gpu.find("llvmpipe") != std::string::npos ||
                        gpu.find("softpipe") != std::string::npos ||
                        gpu.find("SwiftShader") != std::string::npos;
        level = software ? 1 : 2;
    }
    QualitySettings::SetQualityLevel(level);
    Log::Info("Rendering quality " + QualitySettings::names()[QualitySettings::GetQualityLevel()]);
}

void WindowedDriver::Attach(Scene& s) {
    sceneRenderer.reset();
    scene = &s;
    if (glBackend) sceneRenderer = std::make_unique<SceneRenderer>(s, *glBackend);
}

void WindowedDriver::UpdateViewport() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    glWindow->DrawableSize(dw, dh);
    SDL_GetWindowSize(glWindow->handle(), &ww, &wh);
    dw = std::max(dw, 1);
    dh = std::max(dh, 1);
    // The largest picture of the starting aspect that fits, centred; the rest stays black.
    int vw = dw, vh = dh;
    // With aspect 0.5625, a 1920 x 960 drawable has ratio 2 and is too wide: vw = 960 * 0.5625 =
    // 540 and vx = (1920 - 540) / 2 = 690. A drawable that is too tall shrinks vh instead.
    if (static_cast<float>(dw) / dh > aspect)
        vw = std::max(1, static_cast<int>(std::lround(dh * aspect)));
    else
        vh = std::max(1, static_cast<int>(std::lround(dw / aspect)));
    int vx = (dw - vw) / 2, vy = (dh - vh) / 2;
    glBackend->SetScreenViewport(vx, vy, vw, vh, dw, dh);
    Screen::SetSize(vw, vh);
    // SDL gives mouse positions in window units, which differ from drawable pixels on high-DPI
    // displays, so the mapping carries both sizes.
    mapping = {std::max(ww, 1), std::max(wh, 1), dw, dh, vx, vy, vw, vh};
}

void WindowedDriver::SetPaused(bool p) {
    // Minimising can bring a focus loss as well, so repeats are dropped and the scene hears of
    // each change once.
    if (paused == p) return;
    paused = p;
    Application::SetPaused(p);
    // A pointer held now may be released while another window has the focus, so it is not left
    // pressed.
    if (p) Input::CancelPointers();
    if (scene) scene->SetApplicationPaused(p);
}

std::string WindowedDriver::ScreenshotFileName() {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", std::localtime(&now));
    return (DataDirectory::Path() / "screenshots" / (std::string("tipsy-") + stamp + ".png")).string();
}

void WindowedDriver::HandleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // An event the debug UI takes reaches neither the window handling below nor the game's
        // input.
        if (DebugUi::HandleEvent(e)) continue;
        switch (e.type) {
            case SDL_QUIT:
                closed = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateViewport();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        SetPaused(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                // Key repeats are skipped so that holding F11 toggles once. That first press is
                // kept from the game's input, while F12 is passed on.
                if (!e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) {
                    glWindow->SetFullscreen(!glWindow->fullscreen());
                    UpdateViewport();
                    break;
                }
                // Only a flag is set here, because the picture has to be read after the scene is
                // drawn and before the swap, in Frame.
                if (!e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F12) screenshotRequested = true;
                SdlInput::Handle(e, mapping);
                break;
            default:
                SdlInput::Handle(e, mapping);
                break;
        }
    }
}

bool WindowedDriver::Frame(Screenshot* capture) {
    if (!glWindow || !scene) return false;
    // Opened before the events are polled, so that presses arriving now belong to the step below.
    Input::BeginFrame();
    HandleEvents();
    DebugUi::UpdateToggle();
    Haptics::Update();
    if (closed || Application::isQuitting()) return false;
    if (paused) {
        // Nothing moves while the game is paused; idle until the window comes back. (SDL's wait without an
        // event to fill loses events pushed after it on SDL 2.26, so this only sleeps.)
        SDL_Delay(30);
        return true;
    }
    scene->Step(options.FrameTime);
    DebugUi::Draw();
    if (capture) glBackend->ReadScreen(*capture);
    // Handled before the swap, after which OpenGL leaves the back buffer's contents undefined.
    if (screenshotRequested) {
        screenshotRequested = false;
        Screenshot shot;
        std::string file = ScreenshotFileName();
        if (glBackend->ReadScreen(shot) && shot.WritePng(file)) Log::Info("Screenshot written to " + file);
    }
    glWindow->Swap();
    Pace();
    return true;
}

void WindowedDriver::Pace() {
    int fps = Application::targetFrameRate();
    auto now = std::chrono::steady_clock::now();
    if (fps <= 0 || options.VirtualClock) {
        // Kept current even without pacing, so that a rate set later does not count from an old
        // swap.
        lastSwap = now;
        return;
    }
    auto due = lastSwap + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(1.0 / fps));
    if (due > now) std::this_thread::sleep_until(due);
    // Keeping the due time rather than the wake-up time stops oversleeping from adding up, while a
    // late frame restarts the schedule from now instead of being followed by hurried ones. At 50
    // fps a frame lasts 20 ms: 12 ms after lastSwap this waits 8 ms, and after 30 ms it does not
    // wait.
    lastSwap = std::max(due, now);
}

int WindowedDriver::Run(Scene& s) {
    // The scene may have been attached before Open, when there was no backend to build a renderer
    // on, so a missing renderer also calls for Attach.
    if (scene != &s || !sceneRenderer) Attach(s);
    Application::ResetQuit();
    int frame = 0;
    while (options.Frames < 0 || frame < options.Frames) {
        bool last = options.Frames >= 0 && frame + 1 == options.Frames;
        Screenshot shot;
        bool wantShot = last && !options.ScreenshotPath.empty();
        if (!Frame(wantShot ? &shot : nullptr)) break;
        // A paused pass draws nothing and leaves the capture empty, so it neither uses up the
        // frame count nor writes the screenshot.
        if (paused) continue;
        ++frame;
        if (wantShot) {
            if (!shot.WritePng(options.ScreenshotPath)) return 1;
            Log::Info("Screenshot written to " + options.ScreenshotPath);
        }
    }
    return 0;
}

}  // namespace engine
