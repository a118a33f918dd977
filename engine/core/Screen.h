// The size of the game's picture in pixels, as the frame driver reports it (the letterboxed portrait view of
// the window, or the configured size when headless). Screen coordinates start at the bottom-left corner.
#pragma once

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // How many pixels one unit of the portrait reference resolution (1080 x 1920) covers on this screen,
    // fitting the whole reference picture: min(width / 1080, height / 1920).
    static float ReferenceScale();
    // Set by the frame driver whenever the picture's size changes.
    static void SetSize(int width, int height);
};

}  // namespace engine
