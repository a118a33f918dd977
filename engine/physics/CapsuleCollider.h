// A capsule collider: a cylinder with half-sphere ends along one local axis (`direction` 0 X, 1 Y, 2 Z),
// `height` from end to end including the caps. Radius and height may change while the game runs.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    static void Describe(FieldTable<CapsuleCollider>& t);

    float radius() const { return capsuleRadius; }
    void setRadius(float value);
    float height() const { return capsuleHeight; }
    void setHeight(float value);
    int direction() const { return axis; }
    void setDirection(int value);  // 0, 1 or 2; anything else is logged and ignored

    Geometry GetGeometry() const override;
    void OnEnable() override;

private:
    float capsuleRadius = 0.5f;  // local units
    float capsuleHeight = 2;     // local units, never less than twice the radius in effect
    int axis = 1;
};

}  // namespace engine
