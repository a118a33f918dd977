/*
 * Sets the global quality values once on Awake, then switches off the camera's own smoothing.
 */
#include "game/controller/QualityController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/QualitySettings.h"
#include "game/camera/CameraController.h"

namespace Classes::Impl {

void QualityController::Awake() {
    engine::QualitySettings::setShadowResolution(engine::ShadowResolution::Medium);
    engine::QualitySettings::setAntiAliasing(0);
    // Skipped when no camera controller exists at this moment.
    if (Cameras::CameraController::IsExist()) Cameras::CameraController::Instance()->SetAntiAliasingEnabled(false);
}

}  // namespace Classes::Impl

TIPSY_COMPONENT(Classes::Impl::QualityController);
