// The sandbox's camera: keeps an offset from its target with smoothing and looks at a point just ahead
// of it, as the game's camera frames the walker.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class FollowCamera : public Behaviour {
public:
    Ref<Transform> Target;
    Vector3 Offset = {0, 21, -20};  // world units from the target
    Vector3 LookAhead = {0, 0, 2};  // the point looked at, from the target
    float SmoothTime = 0.35f;       // seconds

    static void Describe(FieldTable<FollowCamera>& t);
    void Start() override;
    void LateUpdate() override;

private:
    Vector3 velocity;
};

}  // namespace engine
