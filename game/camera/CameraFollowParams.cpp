/*
 * Lists the follow parameters by name in the engine's field tables. One template enters the
 * inherited fields for both kinds, so their names cannot drift apart, and each kind then adds its
 * own origin under its own name.
 */
#include "game/camera/CameraFollowParams.h"

#include "engine/core/ComponentRegistry.h"

namespace Classes::Impl::Cameras {

namespace {

// The shared fields, under the names both kinds give them.
template <class T>
void DescribeShared(engine::FieldTable<T>& t) {
    using F = CameraFollowFields;
    // A pointer to a base-class member has the base's type; the cast makes it a member of T, which
    // T's table describes.
    t.Field("CameraFollowPositionOffset", static_cast<engine::Vector3 T::*>(&F::CameraFollowPositionOffset));
    t.Field("CameraFollowRotation", static_cast<engine::Vector3 T::*>(&F::CameraFollowRotation));
    t.Field("CameraFollowFOV", static_cast<float T::*>(&F::CameraFollowFOV));
    t.Field("UseCameraY", static_cast<bool T::*>(&F::UseCameraY));
    t.Field("CustomSmoothPosition", static_cast<float T::*>(&F::CustomSmoothPosition));
    t.Field("CustomSmoothRotation", static_cast<float T::*>(&F::CustomSmoothRotation));
    t.Field("CustomSmoothFOV", static_cast<float T::*>(&F::CustomSmoothFOV));
}

}  // namespace

void CameraFollowGenericParams::Describe(engine::FieldTable<CameraFollowGenericParams>& t) {
    DescribeShared(t);
    t.Field("CustomFollowOrigin", &CameraFollowGenericParams::CustomFollowOrigin);
}

void CameraFollowParams::Describe(engine::FieldTable<CameraFollowParams>& t) {
    DescribeShared(t);
    t.Field("CameraCustomFollowOrigin", &CameraFollowParams::CameraCustomFollowOrigin);
}

}  // namespace Classes::Impl::Cameras

// Registered because it is a behaviour that objects carry; CameraFollowGenericParams is a plain
// record and needs no entry.
TIPSY_COMPONENT(Classes::Impl::Cameras::CameraFollowParams);
