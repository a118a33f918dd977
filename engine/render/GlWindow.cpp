/*
 * Builds the window and its GL context in one constructor, where each failing step logs its reason
 * and returns early with the context still null, which is what ok() reports. The other methods
 * test the window or context first, so on a failed object they do nothing or give back zeros or
 * empty text.
 */
#include "engine/render/GlWindow.h"

#include <epoxy/gl.h>
// epoxy must come before SDL so SDL's GL headers never get a say.
#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

GlWindow::GlWindow(const WindowOptions& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("GlWindow: SDL video does not start: ") + SDL_GetError());
        return;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, o.Gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        o.Gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.Resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.Hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(o.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.Width,
                              o.Height, flags);
    if (!window) {
        Log::Error(std::string("GlWindow: no window: ") + SDL_GetError());
        return;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Error(std::string("GlWindow: no OpenGL 3.3 core context: ") + SDL_GetError());
        return;
    }
    SDL_GL_MakeCurrent(window, context);
    // epoxy asks the current context, hence the call after SDL_GL_MakeCurrent. It encodes the
    // version as major * 10 + minor, so 3.3 gives 33 and ES 3.0 gives 30.
    if (epoxy_gl_version() < (o.Gles ? 30 : 33)) {
        Log::Error("GlWindow: the GL driver offers version " + std::to_string(epoxy_gl_version() / 10) + "." +
                   std::to_string(epoxy_gl_version() % 10) + "; the game needs " +
                   (o.Gles ? "ES 3.0" : "3.3"));
        SDL_GL_DeleteContext(context);
        // Null makes ok() false and keeps the destructor from deleting the context twice; the
        // window itself stays until then.
        context = nullptr;
        return;
    }
    // Late swaps tear instead of stalling a whole frame when the driver can do that.
    if (o.Vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!o.Vsync) SDL_GL_SetSwapInterval(0);
    isFullscreen = o.Fullscreen;
}

GlWindow::~GlWindow() {
    // The context goes before the window it was created for.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::Swap() {
    if (window) SDL_GL_SwapWindow(window);
}

void GlWindow::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (window) SDL_GL_GetDrawableSize(window, &width, &height);
}

void GlWindow::SetFullscreen(bool on) {
    if (!window) return;
    // The flag follows only a switch SDL reports as successful, so after a failure fullscreen()
    // keeps its previous answer.
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) isFullscreen = on;
}

std::string GlWindow::RendererName() const {
    if (!context) return "";
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace engine
