// Base of components that draw in screen space over the finished picture (after image effects): the overlay
// sprites of the on-screen joystick, and the UI canvases. Lower OverlayOrder draws first. An overlay that
// names a camera draws into that camera's picture instead, after its scene and before its image effects.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/OverlayBatch.h"

namespace engine {

class Camera;
class Scene;

class ScreenOverlay : public Behaviour {
public:
    virtual void DrawOverlay(OverlayBatch& batch) = 0;
    virtual int OverlayOrder() const { return 0; }
    // The enabled camera whose picture this overlay belongs to, or null to draw over the finished picture.
    virtual const Camera* OverlayCamera() const { return nullptr; }

    // Enabled overlays of a scene, sorted by OverlayOrder (ties keep the order they were enabled in).
    static std::vector<ScreenOverlay*> EnabledIn(const Scene* scene);

    void OnEnable() override;
    void OnDisable() override;
    ~ScreenOverlay() override;
};

}  // namespace engine
