// A sphere collider around `center`. Its radius may change while the game runs (the world rebuilds the
// shape before its next step); the object's largest scale axis scales it.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    static void Describe(FieldTable<SphereCollider>& t);

    float radius() const { return sphereRadius; }
    void setRadius(float value);

    Geometry GetGeometry() const override;

private:
    float sphereRadius = 0.5f;  // local units
};

}  // namespace engine
