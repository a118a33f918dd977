// Draws a mesh deformed by bones: each bone is a Transform of the scene, and the palette (bone world matrix
// times bind pose) is rebuilt from them every frame. The shared mesh can be swapped at any time (a change of
// clothes); the bones stay.
#pragma once

#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    // The engine's limit on bones per mesh (the palette is a uniform array).
    static constexpr int MaxBones = 40;

    MeshPtr Mesh;                       // designer-set
    std::vector<Ref<Transform>> Bones;  // one per bind pose of the mesh, in its order
    Ref<Transform> RootBone;
    // The box around the deformed mesh in the root bone's space (the renderer's own without one), for
    // culling; none: worked out from the mesh and the bones.
    std::optional<Bounds> LocalBounds;

    static void Describe(FieldTable<SkinnedMeshRenderer>& t);
    const MeshPtr& sharedMesh() const { return Mesh; }
    void setSharedMesh(MeshPtr m) { Mesh = std::move(m); }
    // The set box, else the mesh's own.
    Bounds localBounds() const;
    void setLocalBounds(const Bounds& b) { LocalBounds = b; }

    Bounds bounds() const override;
    void Collect(const RenderView& view, std::vector<DrawRequest>& out) const override;
    // The bone matrices the mesh is drawn with (world space); empty when the mesh is not skinned.
    const std::vector<Matrix4x4>& Palette() const;

private:
    bool Skinned() const;
    mutable std::vector<Matrix4x4> palette;
    mutable long paletteFrame = -1;
};

}  // namespace engine
