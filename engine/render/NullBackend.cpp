/*
 * Tracks picture sizes and frame counters while drawing nothing. Temporaries are pooled: a request
 * reuses a free picture of exactly the same size before adding one, and release only marks it
 * free.
 */
#include "engine/render/NullBackend.h"

namespace engine {

NullBackend::NullBackend() : screen(540, 960) {
    screen.screen = true;
}

void NullBackend::BeginFrame(int width, int height) {
    screen.w = width;
    screen.h = height;
    stat = {};
}

RenderTexture& NullBackend::GetTemporary(int width, int height) {
    for (RenderTexture& t : temporaries) {
        if (!t.inUse && t.w == width && t.h == height) {
            t.inUse = true;
            return t;
        }
    }
    // Growing a deque at its end leaves references handed out earlier valid.
    RenderTexture& t = temporaries.emplace_back(width, height);
    t.inUse = true;
    return t;
}

void NullBackend::ReleaseTemporary(RenderTexture& texture) {
    texture.inUse = false;
}

}  // namespace engine
