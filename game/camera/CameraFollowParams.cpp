#include "game/camera/CameraFollowParams.h"

#include "engine/core/ComponentRegistry.h"

namespace Classes::Impl::Cameras {

void CameraFollowGenericParams::Describe(engine::FieldTable<CameraFollowGenericParams>& t) {
    t.Field("CameraFollowPositionOffset", &CameraFollowGenericParams::CameraFollowPositionOffset);
    t.Field("CameraFollowRotation", &CameraFollowGenericParams::CameraFollowRotation);
    t.Field("CustomFollowOrigin", &CameraFollowGenericParams::CustomFollowOrigin);
    t.Field("CameraFollowFOV", &CameraFollowGenericParams::CameraFollowFOV);
    t.Field("UseCameraY", &CameraFollowGenericParams::UseCameraY);
    t.Field("CustomSmoothPosition", &CameraFollowGenericParams::CustomSmoothPosition);
    t.Field("CustomSmoothRotation", &CameraFollowGenericParams::CustomSmoothRotation);
    t.Field("CustomSmoothFOV", &CameraFollowGenericParams::CustomSmoothFOV);
}

void CameraFollowParams::Describe(engine::FieldTable<CameraFollowParams>& t) {
    t.Field("CameraFollowPositionOffset", &CameraFollowParams::CameraFollowPositionOffset);
    t.Field("CameraFollowRotation", &CameraFollowParams::CameraFollowRotation);
    t.Field("CameraCustomFollowOrigin", &CameraFollowParams::CameraCustomFollowOrigin);
    t.Field("CameraFollowFOV", &CameraFollowParams::CameraFollowFOV);
    t.Field("UseCameraY", &CameraFollowParams::UseCameraY);
    t.Field("CustomSmoothPosition", &CameraFollowParams::CustomSmoothPosition);
    t.Field("CustomSmoothRotation", &CameraFollowParams::CustomSmoothRotation);
    t.Field("CustomSmoothFOV", &CameraFollowParams::CustomSmoothFOV);
}

}  // namespace Classes::Impl::Cameras

TIPSY_COMPONENT(Classes::Impl::Cameras::CameraFollowParams);
