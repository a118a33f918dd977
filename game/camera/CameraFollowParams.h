// The follow parameters an object gives the camera: where the camera sits relative to it, how it is turned
// when it does not look at the walker, its field of view and its own smoothing. The camera controller keeps
// two sets of its own (play and the customization screen); the followed object may carry a component that
// overrides them.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"

namespace Classes::Impl::Cameras {

class ICameraFollowParamsProvider {
public:
    virtual ~ICameraFollowParamsProvider() = default;
    // The transform followed instead of the followed object's own; null for none.
    virtual engine::Transform* GetCameraCustomFollowOrigin() const = 0;
    virtual engine::Vector3 GetCameraFollowPositionOffset() const = 0;  // world units
    virtual engine::Vector3 GetCameraFollowRotation() const = 0;        // Euler angles, degrees
    virtual float GetCameraFollowFOV() const = 0;  // degrees; not positive: the default field of view
    virtual bool GetUseCameraY() const = 0;        // keep the camera at the height it started at
    // Negative: the controller's own value.
    virtual float GetCustomSmoothPosition() const = 0;  // seconds
    virtual float GetCustomSmoothRotation() const = 0;  // degrees per second
    virtual float GetCustomSmoothFOV() const = 0;       // seconds
};

// The fields both kinds of parameters share, answering the provider's questions; each kind adds its origin.
class CameraFollowFields : public ICameraFollowParamsProvider {
public:
    engine::Vector3 CameraFollowPositionOffset;
    engine::Vector3 CameraFollowRotation;
    float CameraFollowFOV = -1;
    bool UseCameraY = false;
    float CustomSmoothPosition = -1;
    float CustomSmoothRotation = -1;
    float CustomSmoothFOV = -1;

    engine::Vector3 GetCameraFollowPositionOffset() const override { return CameraFollowPositionOffset; }
    engine::Vector3 GetCameraFollowRotation() const override { return CameraFollowRotation; }
    float GetCameraFollowFOV() const override { return CameraFollowFOV; }
    bool GetUseCameraY() const override { return UseCameraY; }
    float GetCustomSmoothPosition() const override { return CustomSmoothPosition; }
    float GetCustomSmoothRotation() const override { return CustomSmoothRotation; }
    float GetCustomSmoothFOV() const override { return CustomSmoothFOV; }
};

// The plain record the controller holds.
class CameraFollowGenericParams : public CameraFollowFields {
public:
    engine::Ref<engine::Transform> CustomFollowOrigin;

    CameraFollowGenericParams() = default;
    CameraFollowGenericParams(engine::Vector3 offset, engine::Vector3 rotation, engine::Transform* origin,
                              float fov, bool useCameraY)
        : CustomFollowOrigin(origin) {
        CameraFollowPositionOffset = offset;
        CameraFollowRotation = rotation;
        CameraFollowFOV = fov;
        UseCameraY = useCameraY;
    }
    CameraFollowGenericParams(const CameraFollowGenericParams&) = default;
    CameraFollowGenericParams& operator=(const CameraFollowGenericParams&) = default;

    static void Describe(engine::FieldTable<CameraFollowGenericParams>& t);

    engine::Transform* GetCameraCustomFollowOrigin() const override { return CustomFollowOrigin.get(); }
};

// Carried by a followed object that wants the camera placed its own way.
class CameraFollowParams : public engine::Behaviour, public CameraFollowFields {
public:
    engine::Ref<engine::Transform> CameraCustomFollowOrigin;

    static void Describe(engine::FieldTable<CameraFollowParams>& t);

    engine::Transform* GetCameraCustomFollowOrigin() const override { return CameraCustomFollowOrigin.get(); }
};

}  // namespace Classes::Impl::Cameras
