// A picture the renderer draws into: the screen (the letterboxed view of the window) or an off-screen
// texture, such as the camera picture that image effects read. The backend owns every render texture.
#pragma once

namespace engine {

class RenderTexture {
public:
    RenderTexture(int width, int height) : w(width), h(height) {}
    int width() const { return w; }
    int height() const { return h; }
    bool isScreen() const { return screen; }

    // Backend-owned handles (GL: framebuffer, colour texture, depth-stencil renderbuffer) and, for the
    // screen, where the view sits in the window.
    unsigned Framebuffer = 0, ColorTexture = 0, DepthStencil = 0;
    int ViewportX = 0, ViewportY = 0;

private:
    friend class GlBackend;
    friend class NullBackend;
    int w, h;
    bool screen = false;
    bool inUse = false;
};

}  // namespace engine
