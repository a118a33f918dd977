// Holds the mesh that a MeshRenderer on the same object draws. The mesh is shared (generated shapes with
// the same description are one mesh), so editing it changes every user.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Primitives.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshPtr Mesh;  // designer-set: a shape description in templates

    static void Describe(FieldTable<MeshFilter>& t);
    const MeshPtr& sharedMesh() const { return Mesh; }
    void setSharedMesh(MeshPtr m) { Mesh = std::move(m); }
};

}  // namespace engine
