// An SDL window with an OpenGL 3.3 core context (depth and stencil, double-buffered), the surface the GL
// backend draws on. Under SDL's offscreen video driver it gets an EGL context on Mesa without any display,
// which is how tests and benchmarks render. Initialises SDL's video subsystem and shuts it down again.
#pragma once

#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string Title = "Tipsy";
    int Width = 540;
    int Height = 960;
    bool Resizable = true;
    bool Fullscreen = false;
    bool Vsync = true;
    bool Hidden = false;
    // An OpenGL ES 3.0 context instead of desktop GL 3.3 core (what a phone build gets; tests use it to
    // check that every shader compiles in both dialects).
    bool Gles = false;
};

class GlWindow {
public:
    // Check ok() (or the log) afterwards: without a display or GL driver the window is not made.
    explicit GlWindow(const WindowOptions& options);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool ok() const { return context != nullptr; }
    SDL_Window* handle() const { return window; }
    void Swap();
    // The size in pixels the GL picture has (can differ from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    void SetFullscreen(bool on);
    bool fullscreen() const { return isFullscreen; }
    // What the GL driver calls itself ("llvmpipe (LLVM 15.0.6, 256 bits)").
    std::string RendererName() const;

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool isFullscreen = false;
};

}  // namespace engine
