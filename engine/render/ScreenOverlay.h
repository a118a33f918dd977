// Base of components that draw over the finished picture in screen space (after image effects): the
// overlay sprites of the on-screen joystick, and the UI canvases. Lower OverlayOrder draws first.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/OverlayBatch.h"

namespace engine {

class Scene;

class ScreenOverlay : public Behaviour {
public:
    virtual void DrawOverlay(OverlayBatch& batch) = 0;
    virtual int OverlayOrder() const { return 0; }

    // Enabled overlays of a scene, sorted by OverlayOrder (ties keep the order they were enabled in).
    static std::vector<ScreenOverlay*> EnabledIn(const Scene* scene);

    void OnEnable() override;
    void OnDisable() override;
    ~ScreenOverlay() override;
};

}  // namespace engine
