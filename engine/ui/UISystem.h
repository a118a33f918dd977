// Walks the scene's canvases: builds the frame's UI draw list and routes pointer input to the UI. Input
// reaches the UI first; only pointers the UI did not take go on to the joystick.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Canvas;
class OverlayBatch;

// Turns UI draw commands into the renderer's overlay quads (rounded shapes, shadows, fills, glyphs).
void AppendToOverlay(const UIDrawList& list, OverlayBatch& batch);

class UISystem {
public:
    // Graphics in draw order: canvases by sortingOrder (then creation), each tree depth first, with the
    // layout brought up to date.
    static std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene);
    static void BuildDrawList(const Scene& scene, UIDrawList& out);
    static void BuildDrawList(const Canvas& canvas, UIDrawList& out);
    // The top-most graphic under the point that takes raycasts (enabled, raycastTarget, not in a group that
    // blocks none, on a canvas whose raycaster is not switched off), or null.
    static Graphic* Raycast(const Scene& scene, Vector2 screenYUp);

    // Pointer input, screen pixels with y up. Each returns whether the UI took the pointer.
    bool PointerDown(Scene& scene, int pointerId, Vector2 screenYUp);
    // A cancelled press (the window lost focus) ends without a click.
    bool PointerUp(Scene& scene, int pointerId, Vector2 screenYUp, bool cancelled = false);
    bool IsPointerOverUI(int pointerId) const { return presses.count(pointerId) > 0; }

private:
    std::map<int, PointerEventData> presses;
};

}  // namespace engine
