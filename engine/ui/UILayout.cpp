/*
 * Resolves UI rectangles from the top down, since a child can only be measured inside its parent's
 * final rectangle. A full update walks a canvas's active tree; an update for one rectangle
 * collects the path up to the nearest canvas, reverses it and resolves that path alone. Both share
 * one flag that makes nested calls return at once, so a layout group asking for a rectangle while
 * it arranges does not start the work again.
 */
#include "engine/ui/UILayout.h"

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A group arranging its children may ask for rectangles; nothing below it starts another update.
bool updating = false;

class UpdateScope {
public:
    UpdateScope() : outer(updating) { updating = true; }
    ~UpdateScope() { updating = outer; }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    bool outer;
};

// The object's own rectangle inside its parent's, after its anchors caught up with that rectangle.
Rect SyncedRect(RectTransform* rt, const Rect& parentRect) {
    if (!rt) return {};
    rt->SyncAnchor(parentRect);
    return rt->RectIn(parentRect);
}
Rect SyncedRect(GameObject* go, const Rect& parentRect) {
    return SyncedRect(go->GetComponent<RectTransform>(), parentRect);
}

// Parents before children, so every rectangle is measured in its parent's final rectangle.
void Walk(GameObject* go, const Rect& own) {
    // The group goes first, because arranging can change the child rectangles measured below.
    if (LayoutGroup* group = LayoutGroup::On(go)) group->ArrangeIfDirty(own);
    for (Transform* child : go->transform()->Children()) {
        GameObject* c = child->gameObject();
        if (!c->activeInHierarchy()) continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (rt && rt->IsCanvasRoot()) continue;  // nested canvases are roots of their own
        Walk(c, SyncedRect(rt, own));
    }
}

Rect CanvasRect(const Canvas& canvas) {
    const_cast<Canvas&>(canvas).SyncTransform();
    auto* rt = canvas.GetComponent<RectTransform>();
    Vector2 pivot = rt ? rt->pivot : Vector2(0.5f, 0.5f);
    Vector2 size = canvas.CanvasSize();
    // Puts the pivot at the origin: a 1920 × 1080 canvas with pivot (0.5, 0.5) spans x from -960
    // to 960 and y from -540 to 540.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace

void UILayout::Update(const Canvas& canvas) {
    if (updating || RectTransform::InLayoutPass()) return;
    UpdateScope scope;
    Walk(canvas.gameObject(), CanvasRect(canvas));
}

void UILayout::Update(const Scene& scene) {
    Update(scene.FindObjectsOfType<Canvas>());
}

void UILayout::Update(const std::vector<Canvas*>& canvases) {
    for (Canvas* canvas : canvases)
        if (canvas->enabled()) Update(*canvas);
}

namespace {
void UpdatePathTo(const RectTransform& rect, bool arrange) {
    if (updating || RectTransform::InLayoutPass()) return;
    UpdateScope scope;
    std::vector<GameObject*> path;
    for (Transform* t = rect.transform(); t; t = t->parent()) {
        path.push_back(t->gameObject());
        // The nearest canvas ends the climb; without one the path starts at the topmost object,
        // measured in an empty rectangle.
        if (t->gameObject()->GetComponent<Canvas>()) break;
    }
    std::reverse(path.begin(), path.end());
    const Canvas* canvas = path.front()->GetComponent<Canvas>();
    Rect own = canvas ? CanvasRect(*canvas) : SyncedRect(path.front(), Rect{});
    for (size_t i = 1; i < path.size(); ++i) {
        // Each parent's group runs before its child is measured. The group on the last object of
        // the path, the queried one, is not run.
        if (LayoutGroup* group = arrange ? LayoutGroup::On(path[i - 1]) : nullptr) group->ArrangeIfDirty(own);
        own = SyncedRect(path[i], own);
    }
}
}  // namespace

void UILayout::UpdateAbove(const RectTransform& rect) {
    UpdatePathTo(rect, true);
}
void UILayout::SyncAnchorsAbove(const RectTransform& rect) {
    UpdatePathTo(rect, false);
}

}  // namespace engine
