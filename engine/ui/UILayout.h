// Brings UI placement up to date before it is drawn or hit: each canvas's Transform follows the screen and
// its scaler, rectangles keep their anchored positions when their anchor references move, and layout groups
// whose children changed arrange them again. Drawing and hit testing call it first; a query on one rectangle
// outside them brings the chain above that rectangle up to date.
#pragma once

#include <vector>

namespace engine {

class Canvas;
class RectTransform;
class Scene;

class UILayout {
public:
    static void Update(const Scene& scene);
    static void Update(const std::vector<Canvas*>& canvases);
    static void Update(const Canvas& canvas);
    // The canvas, anchors and layout groups from the root canvas down to `rect`.
    static void UpdateAbove(const RectTransform& rect);
    // The same without arranging layout groups: enough to measure the Transform's position right.
    static void SyncAnchorsAbove(const RectTransform& rect);
};

}  // namespace engine
