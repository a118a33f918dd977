// Layout groups arrange the active children of their object in a row (HorizontalLayoutGroup) or a column
// (VerticalLayoutGroup), first child at the left or the top, inside the object's rectangle less padding and
// with spacing between neighbours. Along each axis a child either keeps its own size (its slot is that size,
// and the child sits in the slot by childAlignment) or, with childControlWidth/Height, gets its size from its
// LayoutElement or its own layout group. childForceExpandWidth/Height gives every child a flexible share of
// the space left over. Children that are inactive or marked ignoreLayout are skipped.
//
// The group arranges again at the next layout update (before drawing and before hit tests) whenever its
// children or its own rectangle changed since the last arrangement: a child added, removed, activated,
// deactivated, resized, re-anchored or moved away from its place; SetDirty asks for it explicitly.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

// Space kept free inside the group's rectangle, in canvas units.
struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    static void Describe(FieldTable<RectOffset>& t);
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// A child's (or a whole group's) sizes along one axis.
struct LayoutSizes {
    float Min = 0;
    float Preferred = 0;
    float Flexible = 0;
};

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    float spacing = 0;  // canvas units between neighbours
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    static void Describe(FieldTable<LayoutGroup>& t);

    // The enabled group on an active object, or null.
    static LayoutGroup* On(const GameObject* go);

    void SetDirty() { dirty = true; }
    // Arranges the children inside `own` (this object's rectangle) when something changed.
    void ArrangeIfDirty(const Rect& own);
    // What the children need along an axis (0 = x, 1 = y), padding included, inside `own`.
    LayoutSizes ContentSizes(int axis, const Rect& own) const;

    void OnEnable() override { dirty = true; }

protected:
    virtual bool IsVertical() const = 0;

private:
    std::vector<RectTransform*> LayoutChildren() const;
    LayoutSizes ChildSizes(const RectTransform& child, const Rect& own, int axis) const;
    LayoutSizes Totals(const std::vector<LayoutSizes>& sizes, int axis) const;
    // Slot start and length of every child along one axis, measured from the left or the top edge.
    void PlaceAlong(int axis, const Rect& own, const std::vector<LayoutSizes>& sizes,
                    std::vector<Vector2>& slots) const;
    void Arrange(const Rect& own);
    std::uint64_t Signature(const Rect& own) const;

    bool dirty = true;
    std::uint64_t arrangedSignature = 0;
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    static void Describe(FieldTable<HorizontalLayoutGroup>& t);

protected:
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
    static void Describe(FieldTable<VerticalLayoutGroup>& t);

protected:
    bool IsVertical() const override { return true; }
};

}  // namespace engine
