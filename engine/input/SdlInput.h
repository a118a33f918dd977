// Turns SDL's events into Input's state for the windowed driver: keys by scancode, the mouse and touches
// mapped from window coordinates into the letterboxed picture (y up), game controllers (left stick,
// buttons, rumble). Opens the game-controller subsystem only when the window driver asks for it, so a
// headless run never starts SDL.
#pragma once

union SDL_Event;

namespace engine {

// Where the picture sits in the window: the drawable (GL) size and the window size SDL's mouse reports in.
struct ScreenMapping {
    int WindowWidth = 1, WindowHeight = 1;
    int DrawableWidth = 1, DrawableHeight = 1;
    int ViewportX = 0, ViewportY = 0, ViewportWidth = 1, ViewportHeight = 1;  // drawable pixels, y up
};

class SdlInput {
public:
    static void Open();
    static void Close();
    // Feeds one event to Input; returns true when the event was an input event.
    static bool Handle(const SDL_Event& event, const ScreenMapping& mapping);
};

}  // namespace engine
