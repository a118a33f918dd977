#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/FieldCodecs.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Describe(FieldTable<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform* RectTransform::ParentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::RootCanvas() const { return gameObject()->GetComponentInParent<Canvas>(true); }

Rect RectTransform::ParentLocalRect() const {
    if (RectTransform* p = ParentRect()) return p->rect();
    return {};
}

namespace {
unsigned long currentPass = 0;
int openPasses = 0;
unsigned long nextPass = 1;
}  // namespace

RectTransform::LayoutPass::LayoutPass() {
    if (openPasses++ == 0) currentPass = nextPass++;
}

RectTransform::LayoutPass::~LayoutPass() {
    if (--openPasses == 0) currentPass = 0;
}

const RectTransform::Layout& RectTransform::ComputeLayout() const {
    if (currentPass != 0 && cachedPass == currentPass) return cached;
    Vector3 s3 = transform()->localScale();
    Vector2 scale{s3.x, s3.y};
    if (auto* canvas = gameObject()->GetComponent<Canvas>()) {
        float f = canvas->ScaleFactor();
        Vector2 screen = Canvas::ScreenSize();
        Vector2 size{screen.x / f, screen.y / f};
        cached.Local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        cached.Placement = {{f * scale.x, f * scale.y}, {screen.x * pivot.x, screen.y * pivot.y}};
    } else {
        RectTransform* parent = ParentRect();
        Rect pr = parent ? parent->ComputeLayout().Local : Rect{};
        Vector2 size{pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                     pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
        cached.Local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        Vector2 anchorRef{pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
                          pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
        UIPlacement local{scale, anchorRef + anchoredPosition};
        cached.Placement = parent ? parent->ComputeLayout().Placement.Then(local) : local;
    }
    cachedPass = currentPass;
    return cached;
}

Rect RectTransform::rect() const { return ComputeLayout().Local; }

UIPlacement RectTransform::ScreenPlacement() const { return ComputeLayout().Placement; }

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    UIPlacement p = ScreenPlacement();
    auto at = [&](float x, float y) {
        Vector2 v = p.Apply({x, y});
        return Vector3(v.x, v.y, 0);
    };
    return {at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.yMin())};
}

Rect RectTransform::ScreenRect() const {
    auto c = GetWorldCorners();
    float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
    float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    Rect r = ScreenRect();
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect pr = ParentLocalRect();
    if (axis == 0) sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
    else sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
}

}  // namespace engine

TIPSY_COMPONENT(engine::RectTransform);
