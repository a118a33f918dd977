// The layout rectangle of a UI object: anchors in the parent's rectangle, a pivot, an anchored position and
// a size delta, in canvas units (y up).
//
// The object's Transform is where the rectangle is: its local position is the pivot's place in the parent's
// pivot space, so under a canvas (whose Transform the canvas keeps at the screen's pivot point, scaled by its
// scale factor) a UI object's world position is its pivot in screen pixels. A tween of the Transform, a
// layout group and the anchored position all move the same thing. The anchored position is that local
// position measured from the anchor reference point; when the reference moves (the parent is resized, the
// anchors or pivot change) the Transform is shifted so that the anchored position stays. That shift happens
// at the next layout update (drawing, a hit test, a query of this rectangle or setting its anchored
// position); a Transform read in between is still measured from the old reference, and a Transform written in
// between (a tween, the joystick) is taken as the new place and not shifted.
#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace engine {

class Canvas;

// A 2D scale-and-offset placement: screen = offset + scale * local.
struct UIPlacement {
    Vector2 Scale{1, 1};
    Vector2 Offset{0, 0};
    Vector2 Apply(Vector2 p) const { return {Offset.x + Scale.x * p.x, Offset.y + Scale.y * p.y}; }
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    static void Describe(FieldTable<RectTransform>& t);
    // Measures the Transform from the anchor reference inside the parent as it is when the object switches
    // on (it missed the layout updates while it was off).
    void OnEnable() override;

    // The pivot's offset from the anchor reference point, in the parent's canvas units.
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 p);

    // This rectangle in its own space, relative to the pivot (x, y is the lower left corner).
    Rect rect() const;
    // The four corners on screen in pixels, y up: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vector2 screenPointYUp) const;
    // Size along x (axis 0) or y (axis 1), as the game's width motions change it.
    void SetSizeWithCurrentAnchors(int axis, float size);

    RectTransform* ParentRect() const;
    Canvas* RootCanvas() const;
    // Placement of this rectangle's pivot space on screen: the Transform's world position and scale
    // (rotation is not drawn).
    UIPlacement ScreenPlacement() const;

    // Layout arithmetic against a given parent rectangle (the parent's own space), for the layout pass.
    Rect RectIn(const Rect& parentRect) const;
    Vector2 AnchorReferenceIn(const Rect& parentRect) const;
    // Shifts the Transform when the anchor reference inside `parentRect` has moved, so the anchored
    // position stays, unless the Transform was moved by someone else since this rectangle last placed it.
    void SyncAnchor(const Rect& parentRect);
    void SetSizeIn(const Rect& parentRect, int axis, float size);
    // Places the pivot at `local` in the parent's pivot space (the Transform's local x and y).
    void SetPivotPosition(Vector2 local);

    // While a pass is open, rectangles are computed once and reused and nothing is brought up to date:
    // fields must not change inside it (drawing and hit testing open one after the layout update; game code
    // never runs inside).
    class LayoutPass {
    public:
        LayoutPass();
        ~LayoutPass();
        LayoutPass(const LayoutPass&) = delete;
        LayoutPass& operator=(const LayoutPass&) = delete;
    };
    static bool InLayoutPass();

    // The rectangle of a canvas: the whole screen in canvas units, whatever its fields say.
    bool IsCanvasRoot() const { return canvasRoot; }

private:
    friend class AnchoredPositionField;
    friend class Canvas;
    // Brings the canvas, the anchors and the layout groups above this rectangle up to date, unless a pass is
    // open.
    void BringUpToDate() const;
    Rect ComputeRect() const;

    // The anchor reference the Transform's local position was last measured from, and that local position
    // as this rectangle last placed or saw it: a Transform moved since then by anyone else stays where it was
    // put when the reference moves.
    Vector2 anchorReference{0, 0};
    Vector2 placedLocal{0, 0};
    bool canvasRoot = false;
    mutable Rect cachedRect;
    mutable unsigned long cachedPass = 0;
};

}  // namespace engine
