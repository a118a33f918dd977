// The layout rectangle of a UI object: anchors in the parent's rectangle, a pivot, an anchored position and
// a size delta, in canvas units (y up). Placement on screen follows the parent chain up to the Canvas.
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
    UIPlacement Then(const UIPlacement& inner) const {
        return {{Scale.x * inner.Scale.x, Scale.y * inner.Scale.y}, Apply(inner.Offset)};
    }
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    static void Describe(FieldTable<RectTransform>& t);

    // This rectangle in its own space, relative to the pivot (x, y is the lower left corner).
    Rect rect() const;
    // The four corners on screen in pixels, y up: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vector2 screenPointYUp) const;
    // Size along x and y, as the game's width motions change it.
    void SetSizeWithCurrentAnchors(int axis, float size);

    RectTransform* ParentRect() const;
    Canvas* RootCanvas() const;
    // Placement of this rectangle's pivot space on screen, including every parent's and the canvas's scale.
    UIPlacement ScreenPlacement() const;

    // While a pass is open, layouts are computed once and reused: fields must not change inside it
    // (drawing and hit testing open one; game code never runs inside).
    class LayoutPass {
    public:
        LayoutPass();
        ~LayoutPass();
        LayoutPass(const LayoutPass&) = delete;
        LayoutPass& operator=(const LayoutPass&) = delete;
    };

private:
    struct Layout {
        Rect Local;
        UIPlacement Placement;
    };
    const Layout& ComputeLayout() const;
    Rect ParentLocalRect() const;
    mutable Layout cached;
    mutable unsigned long cachedPass = 0;
};

}  // namespace engine
