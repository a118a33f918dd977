/*
 * Describes the blink's settings by field name and finds the scene's host for the camera.
 */
#include "game/camera/CameraHost.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"

namespace Classes::Impl::Cameras {

void BlinkInfo::Describe(engine::FieldTable<BlinkInfo>& t) {
    t.Field("Color", &BlinkInfo::Color);
    t.Field("InTime", &BlinkInfo::InTime);
    t.Field("InEase", &BlinkInfo::InEase);
    t.Field("OutTime", &BlinkInfo::OutTime);
    t.Field("OutEase", &BlinkInfo::OutEase);
    t.Field("MaxAlpha", &BlinkInfo::MaxAlpha);
    t.Field("FadedTime", &BlinkInfo::FadedTime);
}

CameraHost* CameraHost::Find() {
    // Existence is asked first, so Instance() is not reached in a scene without a host and callers
    // get null to test.
    return IsExist() ? Instance() : nullptr;
}

}  // namespace Classes::Impl::Cameras

TIPSY_COMPONENT(Classes::Impl::Cameras::CameraHost);
