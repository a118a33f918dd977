// Fixes the graphics quality when it is created: medium shadows, no multisampling, and the camera's own
// anti-aliasing pass off.
#pragma once

#include "framework/flow/SingletonBehaviour.h"

namespace Classes::Impl {

class QualityController : public Core::SingletonBehaviour<QualityController> {
public:
    void Awake() override;
};

}  // namespace Classes::Impl
