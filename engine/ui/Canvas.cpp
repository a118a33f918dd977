/*
 * Sizes and places the root of a UI tree from the screen size and the scaler's factor.
 * SyncTransform writes that factor and the pivot's screen point into the Transform, so objects
 * below come out in screen pixels, and CanvasSize divides by the same factor to give canvas units.
 * Drawing builds a list for the tree and hands it to the overlay batch.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodecs.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UISystem.h"

TIPSY_ENUM_NAMES(engine::Canvas::RenderMode,
                 {engine::Canvas::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                 {engine::Canvas::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"});
TIPSY_ENUM_NAMES(engine::CanvasScaler::ScaleMode,
                 {engine::CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                 {engine::CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});

namespace engine {

void Canvas::Describe(FieldTable<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("worldCamera", &Canvas::worldCamera);
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

// Null means drawing over the finished picture, which is also the fallback when the chosen camera
// is missing or inactive.
const Camera* Canvas::OverlayCamera() const {
    if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    const Camera* camera = worldCamera.get();
    return camera && camera->isActiveAndEnabled() ? camera : nullptr;
}

// The canvases cover the game's picture, whose size the frame driver keeps in Screen.
void Canvas::SetScreenSize(Vector2 pixels) {
    // At least one pixel each way, because a zero size would give the scaler the logarithm of
    // zero.
    Screen::SetSize(std::max(1, static_cast<int>(std::lround(pixels.x))),
                    std::max(1, static_cast<int>(std::lround(pixels.y))));
}
Vector2 Canvas::ScreenSize() {
    return {static_cast<float>(std::max(1, Screen::width())),
            static_cast<float>(std::max(1, Screen::height()))};
}

void Canvas::Awake() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    // Marks the rectangle as the root of its tree; OnDestroy takes the mark off again, as the
    // RectTransform can outlive the canvas.
    rt->canvasRoot = true;
    SyncTransform();
    UIEventSystem::Ensure(*gameObject()->scene());
}

void Canvas::OnDestroy() {
    if (auto* rt = GetComponent<RectTransform>()) rt->canvasRoot = false;
}

void Canvas::SyncTransform() {
    const float f = ScaleFactor();
    const Vector2 screen = ScreenSize();
    auto* rt = GetComponent<RectTransform>();
    const Vector2 pivot = rt ? rt->pivot : Vector2(0.5f, 0.5f);
    Transform* t = transform();
    Vector3 scale(f, f, 1);
    if (Transform* parent = t->parent()) {
        // Whatever the objects above are scaled by, the canvas's world scale is its factor.
        Vector3 above = parent->lossyScale();
        // Divides the parent's scale out: a factor of 3 under a parent scaled by 2 gives a local
        // 1.5. An axis with zero scale cannot be divided out and takes the plain factor.
        scale = {above.x != 0 ? f / above.x : f, above.y != 0 ? f / above.y : f,
                 above.z != 0 ? 1 / above.z : 1};
    }
    // Scale and position are written only when they differ, so a settled canvas causes no
    // transform changes.
    if (!(t->localScale() == scale)) t->setLocalScale(scale);
    // With a pivot of (0.5, 0.5) on a 1080 by 1920 screen this is (540, 960, 0).
    const Vector3 position(screen.x * pivot.x, screen.y * pivot.y, 0);
    if (!(t->position() == position)) t->setPosition(position);
}

void Canvas::DrawOverlay(OverlayBatch& batch) {
    UIDrawList list;
    UISystem::BuildDrawList(*this, list);
    AppendToOverlay(list, batch);
}

float Canvas::ScaleFactor() const {
    auto* scaler = GetComponent<CanvasScaler>();
    return scaler ? scaler->ComputeScaleFactor(ScreenSize()) : 1.0f;
}

Vector2 Canvas::CanvasSize() const {
    float f = ScaleFactor();
    const Vector2 screen = ScreenSize();
    return {screen.x / f, screen.y / f};
}

void CanvasScaler::Describe(FieldTable<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    t.Field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    // The floor keeps the factor above zero, since CanvasSize divides by it.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(0.0001f, scaleFactor);
    // A reference without a size has no ratio to take, so the canvas stays unscaled.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms treats doubling and halving evenly. A 2160 by 1920 screen against 1080
    // by 1920 has logW = 1 and logH = 0; at m = 0.5 the factor is 2^0.5, about 1.41, where
    // averaging the ratios would give 1.5.
    return std::pow(2.0f, logW + (logH - logW) * m);
}

}  // namespace engine

TIPSY_COMPONENT(engine::Canvas);
TIPSY_COMPONENT(engine::CanvasScaler);
