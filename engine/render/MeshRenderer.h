// Draws the mesh of the MeshFilter on the same object with its materials, one per sub-mesh.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    static void Describe(FieldTable<MeshRenderer>& t);
    Bounds bounds() const override;
    void Collect(const RenderView& view, std::vector<DrawRequest>& out) const override;
};

}  // namespace engine
