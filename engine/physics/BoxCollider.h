// A box collider: an axis-aligned box of `size` around `center`, in the object's local space.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    static void Describe(FieldTable<BoxCollider>& t);

    Vector3 size() const { return boxSize; }
    void setSize(Vector3 value);

    Geometry GetGeometry() const override;

private:
    Vector3 boxSize{1, 1, 1};  // local units, full edge lengths
};

}  // namespace engine
