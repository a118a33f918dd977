/*
 * Turns anchors, pivot and size delta into rectangles and keeps the Transform's local position in
 * step with them. Sizes are computed downwards from the canvas root by recursing through the
 * parents, while screen positions come from the Transform's world matrix. Public queries first
 * have UILayout update what lies above, except inside a LayoutPass, where results are cached
 * instead. SyncAnchor relies on two remembered values, the last anchor reference and the last
 * placed position, to tell a moved parent from a moved Transform.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/FieldCodecs.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UILayout.h"

namespace engine {

// The anchored position lives in the Transform, so the table reads and writes it through the accessors. A
// clone takes the source's anchor reference with the Transform it copies, which keeps its anchored position.
class AnchoredPositionField final : public FieldAccessor {
public:
    AnchoredPositionField() {
        Name = "anchoredPosition";
        Kind = FieldCodec<Vector2>::Kind;
        TypeName = FieldCodec<Vector2>::TypeName();
        ValueType = typeid(Vector2);
    }
    Json Save(const void* owner, const SaveContext& ctx) const override {
        return FieldCodec<Vector2>::Save(Of(owner).anchoredPosition(), ctx);
    }
    void Load(void* owner, const Json& value, LoadContext& ctx) const override {
        RectTransform& rt = Of(owner);
        Vector2 v = rt.anchoredPosition();
        FieldCodec<Vector2>::Load(v, value, ctx);
        rt.setAnchoredPosition(v);
    }
    // placedLocal goes along with the reference: without it the clone's copied Transform could
    // look as if someone had moved it, and would then not follow the next shift of the reference.
    void Copy(const void* source, void* target, CloneContext&) const override {
        Of(target).anchorReference = Of(source).anchorReference;
        Of(target).placedLocal = Of(source).placedLocal;
    }

private:
    // The owner pointer must have been made from a Component pointer, so it is cast back to that
    // type before going down to RectTransform.
    static const RectTransform& Of(const void* owner) {
        return *static_cast<const RectTransform*>(static_cast<const Component*>(owner));
    }
    static RectTransform& Of(void* owner) {
        return *static_cast<RectTransform*>(static_cast<Component*>(owner));
    }
};

void RectTransform::Describe(FieldTable<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    // Its reference point is computed from the anchors and the pivot, which are listed before it.
    t.fields.push_back(std::make_shared<AnchoredPositionField>());
    t.Field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform* RectTransform::ParentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    return gameObject()->GetComponentInParent<Canvas>(true);
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 local = transform()->localPosition();
    return Vector2(local.x, local.y) - anchorReference;
}

void RectTransform::setAnchoredPosition(Vector2 p) {
    // Measured from the reference as it is now, so the Transform is right at once. In a template's store
    // the reference waits for the instance (a later sync shifts both together).
    if (gameObject()->scene() && gameObject()->scene()->RunsLifecycle()) UILayout::SyncAnchorsAbove(*this);
    SetPivotPosition(anchorReference + p);
}

void RectTransform::OnEnable() {
    UILayout::SyncAnchorsAbove(*this);
}

void RectTransform::SetPivotPosition(Vector2 local) {
    // Recorded even when the Transform already stands there, so that SyncAnchor takes the place as
    // this rectangle's own. z is left as it was.
    placedLocal = local;
    Vector3 now = transform()->localPosition();
    if (now.x == local.x && now.y == local.y) return;
    transform()->setLocalPosition({local.x, local.y, now.z});
}

// Inside a parent 200 wide, anchors 0 to 1 with a sizeDelta of -20 give a width of 180, and a
// pivot of 0.5 puts the left edge at -90. Where the anchors coincide, sizeDelta is the size
// itself.
Rect RectTransform::RectIn(const Rect& parentRect) const {
    Vector2 size{parentRect.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                 parentRect.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReferenceIn(const Rect& pr) const {
    return {pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
            pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
}

void RectTransform::SyncAnchor(const Rect& parentRect) {
    const Vector2 reference = AnchorReferenceIn(parentRect);
    const Vector3 local = transform()->localPosition();
    const bool moved = local.x != placedLocal.x || local.y != placedLocal.y;
    const bool shifted = reference.x != anchorReference.x || reference.y != anchorReference.y;
    if (shifted && !moved) {
        // Untouched since it was last placed: keep its anchored position.
        SetPivotPosition(reference + anchoredPosition());
    } else {
        // Placed by someone since (a tween, the joystick, code): the Transform is where it is meant to be.
        placedLocal = {local.x, local.y};
    }
    anchorReference = reference;
}

// The inverse of RectIn: a size of 120 in a parent 200 wide with anchors 0 to 1 needs a sizeDelta
// of -80.
void RectTransform::SetSizeIn(const Rect& parentRect, int axis, float size) {
    if (axis == 0)
        sizeDelta.x = size - parentRect.width * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parentRect.height * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = ParentRect();
    SetSizeIn(parent ? parent->rect() : Rect{}, axis, size);
}

namespace {
// A currentPass of 0 means no pass is open, so numbering starts at 1. Nested passes share the
// outermost one's number, and a new number makes the rectangles cached in earlier passes stale
// without visiting them.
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

bool RectTransform::InLayoutPass() {
    return currentPass != 0;
}

void RectTransform::BringUpToDate() const {
    if (!InLayoutPass()) UILayout::UpdateAbove(*this);
}

Rect RectTransform::ComputeRect() const {
    // Outside a pass the whole chain of parents is computed anew on each call, since fields may
    // have changed in between; the result is then stored under pass 0, which this test never
    // accepts.
    if (currentPass != 0 && cachedPass == currentPass) return cachedRect;
    if (canvasRoot) {
        Vector2 size = GetComponent<Canvas>()->CanvasSize();
        cachedRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    } else {
        RectTransform* parent = ParentRect();
        cachedRect = RectIn(parent ? parent->ComputeRect() : Rect{});
    }
    cachedPass = currentPass;
    return cachedRect;
}

Rect RectTransform::rect() const {
    BringUpToDate();
    return ComputeRect();
}

UIPlacement RectTransform::ScreenPlacement() const {
    BringUpToDate();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    return {{m(0, 0), m(1, 1)}, {m(0, 3), m(1, 3)}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    UIPlacement p = ScreenPlacement();
    // ScreenPlacement has already brought the layout up to date, so the plain computation is
    // enough.
    Rect r = ComputeRect();
    auto at = [&](float x, float y) {
        Vector2 v = p.Apply({x, y});
        return Vector3(v.x, v.y, 0);
    };
    return {at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.yMin())};
}

Rect RectTransform::ScreenRect() const {
    auto c = GetWorldCorners();
    // Corners 0 and 2 are opposite; sorting them keeps width and height from going negative under
    // a mirroring scale.
    float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
    float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    Rect r = ScreenRect();
    // All four edges count as inside, so a point on a shared edge belongs to both neighbours.
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

}  // namespace engine

TIPSY_COMPONENT(engine::RectTransform);
