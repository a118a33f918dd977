/*
 * Arranges the child rectangles of a layout group in a row or a column. ArrangeIfDirty is the way
 * in: it works only when the dirty flag is set or a hash of inputs and results differs from the
 * one stored after the last arrangement. Arrange then goes through the axes in turn, collecting
 * the children's minimum, preferred and flexible sizes, turning them into slots and writing sizes
 * and pivot places into their RectTransforms. Nested groups are measured through ContentSizes,
 * which recurses and changes nothing.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cstring>

#include "engine/core/FieldCodecs.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

float SizeOn(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}

// FNV-1a over the values an arrangement depends on and produces.
class Fingerprint {
public:
    // Hashes the object's bytes as they lie in memory, so a type passed here must have no padding
    // bytes, which could differ between equal values.
    void Add(const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    }
    void Add(float v) { Add(&v, sizeof v); }
    void Add(bool v) { Add(&v, sizeof v); }
    void Add(int v) { Add(&v, sizeof v); }
    void Add(const void* pointer) { Add(&pointer, sizeof pointer); }
    void Add(Vector2 v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(const LayoutSizes& s) {
        Add(s.Min);
        Add(s.Preferred);
        Add(s.Flexible);
    }
    std::uint64_t Value() const { return hash; }

private:
    std::uint64_t hash = 1469598103934665603ull;
};

// A disabled LayoutElement counts as absent, so its sizes and its ignoreLayout flag both stop
// applying.
const LayoutElement* ElementOf(const GameObject* go) {
    auto* e = go->GetComponent<LayoutElement>();
    return e && e->enabled() ? e : nullptr;
}

}  // namespace

void RectOffset::Describe(FieldTable<RectOffset>& t) {
    t.Field("left", &RectOffset::left);
    t.Field("right", &RectOffset::right);
    t.Field("top", &RectOffset::top);
    t.Field("bottom", &RectOffset::bottom);
}

void LayoutGroup::Describe(FieldTable<LayoutGroup>& t) {
    t.Field("padding", &LayoutGroup::padding);
    t.Field("spacing", &LayoutGroup::spacing);
    t.Field("childAlignment", &LayoutGroup::childAlignment);
    t.Field("childControlWidth", &LayoutGroup::childControlWidth);
    t.Field("childControlHeight", &LayoutGroup::childControlHeight);
    t.Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth);
    t.Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
}

void HorizontalLayoutGroup::Describe(FieldTable<HorizontalLayoutGroup>& t) {
    t.Include<LayoutGroup>();
}
void VerticalLayoutGroup::Describe(FieldTable<VerticalLayoutGroup>& t) {
    t.Include<LayoutGroup>();
}

LayoutGroup* LayoutGroup::On(const GameObject* go) {
    auto* group = go->GetComponent<LayoutGroup>();
    return group && group->isActiveAndEnabled() ? group : nullptr;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->Children()) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        const LayoutElement* e = ElementOf(go);
        if (rt && !(e && e->ignoreLayout)) out.push_back(rt);
    }
    return out;
}

// An uncontrolled child reports its present size as both minimum and preferred, so it is never
// squeezed. A controlled one starts from zero, takes the needs of its own layout group if it has
// one, then lets each LayoutElement value of 0 or more replace the matching figure: an inner group
// preferring 80 becomes 120 under a preferredWidth of 120, and stays 80 under -1.
LayoutSizes LayoutGroup::ChildSizes(const RectTransform& child, const Rect& own, int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    LayoutSizes s;
    if (!control) {
        float size = SizeOn(child.RectIn(own), axis);
        s = {size, size, 0};
    } else {
        if (LayoutGroup* inner = On(child.gameObject())) s = inner->ContentSizes(axis, child.RectIn(own));
        if (const LayoutElement* e = ElementOf(child.gameObject())) {
            float min = axis == 0 ? e->minWidth : e->minHeight;
            float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
            float flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
            if (min >= 0) s.Min = min;
            if (preferred >= 0) s.Preferred = preferred;
            if (flexible >= 0) s.Flexible = flexible;
        }
        s.Preferred = std::max(s.Min, s.Preferred);
    }
    // Uncontrolled children are included: their slot may grow while their rectangle does not, and
    // Arrange aligns one within the other.
    if (expand) s.Flexible = std::max(s.Flexible, 1.0f);
    return s;
}

// Along the group's direction sizes add up; across it the largest child decides. Spacing is added
// once per child and taken off once at the end: three children preferring 50, with spacing 10 and
// padding 20, come to 20 + 180 - 10 = 190. Without children only the padding remains.
LayoutSizes LayoutGroup::Totals(const std::vector<LayoutSizes>& sizes, int axis) const {
    const bool along = axis == (IsVertical() ? 1 : 0);
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    LayoutSizes t{pad, pad, 0};
    for (const LayoutSizes& s : sizes) {
        if (along) {
            t.Min += s.Min + spacing;
            t.Preferred += s.Preferred + spacing;
            t.Flexible += s.Flexible;
        } else {
            t.Min = std::max(t.Min, s.Min + pad);
            t.Preferred = std::max(t.Preferred, s.Preferred + pad);
            t.Flexible = std::max(t.Flexible, s.Flexible);
        }
    }
    if (along && !sizes.empty()) {
        t.Min -= spacing;
        t.Preferred -= spacing;
    }
    t.Preferred = std::max(t.Min, t.Preferred);
    return t;
}

LayoutSizes LayoutGroup::ContentSizes(int axis, const Rect& own) const {
    std::vector<LayoutSizes> sizes;
    for (RectTransform* child : LayoutChildren()) sizes.push_back(ChildSizes(*child, own, axis));
    return Totals(sizes, axis);
}

namespace {
// How far into the free space the content sits: 0 at the left (or top), 1 at the right (or bottom).
float AlignmentOn(TextAnchor anchor, int axis) {
    // Takes the anchors as numbered row by row, three to a row: 5 gives 1 on x and 0.5 on y.
    const int index = static_cast<int>(anchor);
    return (axis == 0 ? index % 3 : index / 3) * 0.5f;
}
}  // namespace

void LayoutGroup::PlaceAlong(int axis, const Rect& own, const std::vector<LayoutSizes>& sizes,
                             std::vector<Vector2>& slots) const {
    const float size = SizeOn(own, axis);
    const float first = axis == 0 ? padding.left : padding.top;
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    const float align = AlignmentOn(childAlignment, axis);
    if (axis != (IsVertical() ? 1 : 0)) {
        // Across the row: each child's slot fills the inner size within its own limits.
        for (size_t i = 0; i < sizes.size(); ++i) {
            // With size 200, padding 10 on each side and an inflexible child preferring 50, a
            // centred slot starts at 10 + 130 * 0.5 = 75; a flexible child would get 180. A
            // minimum above the inner size wins, and the slot overflows.
            const LayoutSizes& s = sizes[i];
            const float most = s.Flexible > 0 ? size : s.Preferred;
            const float inner = size - pad;
            const float length = inner < s.Min ? s.Min : std::min(inner, most);
            slots[i] = {first + (size - length - pad) * align, length};
        }
        return;
    }
    // Along the row: from minimum towards preferred sizes as room allows, then the rest shared by
    // flexibility; with no flexible child the whole row is aligned in the free space.
    const LayoutSizes t = Totals(sizes, axis);
    float pos = first;
    float perFlexible = 0;
    // The totals include padding, so this is free space only. Size 300, a preferred total of 200
    // and a flexible total of 2 make each flexible unit worth 50.
    const float surplus = size - t.Preferred;
    if (surplus > 0) {
        if (t.Flexible > 0)
            perFlexible = surplus / t.Flexible;
        else
            pos = first + surplus * align;
    }
    // Totals of 100 minimum and 200 preferred in a size of 150 give 0.5, so each child gets
    // halfway between its two sizes. Below the minimum the clamp holds 0 and the row runs past its
    // end. Equal totals are kept out of the division.
    const float towardsPreferred =
        t.Preferred != t.Min ? std::clamp((size - t.Min) / (t.Preferred - t.Min), 0.0f, 1.0f) : 0.0f;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const LayoutSizes& s = sizes[i];
        const float length = s.Min + (s.Preferred - s.Min) * towardsPreferred + s.Flexible * perFlexible;
        slots[i] = {pos, length};
        pos += length + spacing;
    }
}

void LayoutGroup::Arrange(const Rect& own) {
    const std::vector<RectTransform*> children = LayoutChildren();
    std::vector<Vector2> pivots;
    for (RectTransform* c : children) {
        // Brings the anchor reference up to date before the child is placed. With a stale
        // reference, the next SyncAnchor would see it change and shift the child out of its slot.
        c->SyncAnchor(own);
        Vector3 local = c->transform()->localPosition();
        pivots.emplace_back(local.x, local.y);
    }
    std::vector<LayoutSizes> sizes(children.size());
    std::vector<Vector2> slots(children.size());
    // Widths first: a child group's heights may follow from the width it was given.
    for (int axis = 0; axis < 2; ++axis) {
        const bool control = axis == 0 ? childControlWidth : childControlHeight;
        for (size_t i = 0; i < children.size(); ++i) sizes[i] = ChildSizes(*children[i], own, axis);
        PlaceAlong(axis, own, sizes, slots);
        const float align = AlignmentOn(childAlignment, axis);
        for (size_t i = 0; i < children.size(); ++i) {
            RectTransform& c = *children[i];
            const auto [start, length] = slots[i];
            if (control) c.SetSizeIn(own, axis, length);
            // A controlled child now fills its slot, so the alignment term vanishes; an
            // uncontrolled one of 50 in a slot of 90 moves in by 20 when centred. Slots run down
            // from the top while y points up: yMax 100, inSlot 10, size 40 and pivot 0.5 put the
            // pivot at 70.
            const float size = SizeOn(c.RectIn(own), axis);
            const float inSlot = start + (length - size) * align;
            if (axis == 0)
                pivots[i].x = own.xMin() + inSlot + c.pivot.x * size;
            else
                pivots[i].y = own.yMax() - inSlot - (1 - c.pivot.y) * size;
        }
    }
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetPivotPosition(pivots[i]);
}

std::uint64_t LayoutGroup::Signature(const Rect& own) const {
    Fingerprint f;
    f.Add(own.size());
    f.Add(&padding, sizeof padding);
    f.Add(spacing);
    f.Add(static_cast<int>(childAlignment));
    for (bool b : {childControlWidth, childControlHeight, childForceExpandWidth, childForceExpandHeight})
        f.Add(b);
    for (Transform* t : transform()->Children()) {
        GameObject* go = t->gameObject();
        f.Add(static_cast<const void*>(t));
        f.Add(go->activeSelf());
        auto* rt = go->GetComponent<RectTransform>();
        f.Add(static_cast<const void*>(rt));
        // An inactive child counts only by its identity and state, so edits to it cause no
        // arrangement until it is switched on.
        if (!rt || !go->activeSelf()) continue;
        for (Vector2 v : {rt->anchorMin, rt->anchorMax, rt->pivot, rt->sizeDelta}) f.Add(v);
        Vector3 local = t->localPosition();
        f.Add(Vector2(local.x, local.y));
        if (const LayoutElement* e = ElementOf(go)) {
            f.Add(e->ignoreLayout);
            for (float v : {e->minWidth, e->minHeight, e->preferredWidth, e->preferredHeight,
                            e->flexibleWidth, e->flexibleHeight})
                f.Add(v);
        }
        // Hashing the inner group's totals lets a change deep inside it reach this group when it
        // alters what the inner group needs.
        if (LayoutGroup* inner = On(go)) {
            for (int axis = 0; axis < 2; ++axis) f.Add(inner->ContentSizes(axis, rt->RectIn(own)));
        }
    }
    return f.Value();
}

void LayoutGroup::ArrangeIfDirty(const Rect& own) {
    if (!dirty && Signature(own) == arrangedSignature) return;
    Arrange(own);
    dirty = false;
    // Taken again because the hash covers the sizes and positions Arrange has just written; the
    // value from before would make the next call arrange again.
    arrangedSignature = Signature(own);
}

}  // namespace engine

TIPSY_COMPONENT(engine::HorizontalLayoutGroup);
TIPSY_COMPONENT(engine::VerticalLayoutGroup);
