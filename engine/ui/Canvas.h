// The root of a screen-space UI tree. Its size in canvas units is the screen size divided by the scale
// factor, which a CanvasScaler on the same object decides. An overlay canvas draws over the finished picture
// (above the joystick); a camera canvas draws into its camera's picture before that camera's image effects,
// so they bend and tint it with the world (without a live camera it draws as an overlay). Canvases draw in
// sortingOrder, then creation order; the first canvas makes sure the scene has a UIEventSystem.
// The canvas keeps its Transform at the screen point of its pivot, scaled by the scale factor, so the world
// positions of the UI objects under it are screen pixels. A canvas is a root of the screen: it covers the
// whole picture wherever it sits in the hierarchy.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/input/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenOverlay.h"

namespace engine {

class Canvas : public ScreenOverlay, public CanvasScaleSource {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;  // the camera of a ScreenSpaceCamera canvas
    int sortingOrder = 0;

    static void Describe(FieldTable<Canvas>& t);

    // The game's picture in pixels (Screen's size, which the frame driver keeps up to date), shared by every
    // canvas. Setting it sets Screen's size (tests and tools without a driver).
    static void SetScreenSize(Vector2 pixels);
    static Vector2 ScreenSize();

    float ScaleFactor() const override;
    Vector2 CanvasSize() const;  // in canvas units
    // Puts the Transform where the screen and the scaler say (the layout update calls it).
    void SyncTransform();

    void Awake() override;
    void OnDestroy() override;
    void DrawOverlay(OverlayBatch& batch) override;
    int OverlayOrder() const override { return 1000 + sortingOrder; }
    const Camera* OverlayCamera() const override;
};

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    // 0 matches the width, 1 the height, in between a logarithmic blend of the two.
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // for ConstantPixelSize

    static void Describe(FieldTable<CanvasScaler>& t);
    float ComputeScaleFactor(Vector2 screen) const;
};

}  // namespace engine
