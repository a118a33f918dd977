// A layer for testers' in-game panels over Dear ImGui (SDL2 and OpenGL 3 backends). It knows no panel of its
// own: a module hands it the function that builds its windows each frame, and the windowed driver feeds it
// SDL's events and draws it over the finished picture. F1, the backquote key or a three-finger tap opens
// and closes it. With no panel handed over it stays out of the way (no ImGui context is even made).
#pragma once

#include <functional>

union SDL_Event;
struct SDL_Window;

namespace engine {

class DebugUi {
public:
    using Panel = std::function<void()>;

    // The one panel; an empty function takes it away.
    static void SetPanel(Panel panel);
    static bool HasPanel();
    static bool IsOpen();
    static void SetOpen(bool open);

    // Once a frame: opens or closes the panel when this frame's input asks (F1 or the backquote key went
    // down, or a third finger came down while two others are held); returns whether it did.
    static bool UpdateToggle();

    // ---- the windowed driver's side ----
    // Makes the ImGui context on the window's current GL context; false (logged) when it cannot.
    static bool Attach(SDL_Window* window);
    static void Detach();
    // True when the open panel takes this event (the game should not see it).
    static bool HandleEvent(const SDL_Event& event);
    // Builds and draws the open panel into the current framebuffer.
    static void Draw();
};

}  // namespace engine
