/*
 * Turns a mesh and its bone transforms into draw requests and a culling box. The palette is the
 * shared state: Palette() refills it from the bones' current matrices on each call, and both
 * bounds() and Collect() read it. A mesh without usable bone data takes a second path and is drawn
 * rigidly by the renderer's own transform.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

TIPSY_COMPONENT(engine::SkinnedMeshRenderer);

void SkinnedMeshRenderer::Describe(FieldTable<SkinnedMeshRenderer>& t) {
    t.Include<Renderer>();
    t.Field("Mesh", &SkinnedMeshRenderer::Mesh);
    t.Field("Bones", &SkinnedMeshRenderer::Bones);
    t.Field("RootBone", &SkinnedMeshRenderer::RootBone);
    t.Field("LocalBounds", &SkinnedMeshRenderer::LocalBounds);
}

// Needs one weight entry per vertex; a mismatch makes the mesh draw rigidly instead of reading
// past the weights.
bool SkinnedMeshRenderer::Skinned() const {
    return Mesh && !Mesh->BindPoses.empty() && Mesh->BoneWeights.size() == Mesh->Vertices.size();
}

const std::vector<Matrix4x4>& SkinnedMeshRenderer::Palette() const {
    if (!Skinned()) {
        palette.clear();
        return palette;
    }
    size_t n = std::min<size_t>(Mesh->BindPoses.size(), MaxBones);
    // paletteFrame is -1 only until a first palette is built, which keeps this error from
    // repeating each frame.
    if (Mesh->BindPoses.size() > static_cast<size_t>(MaxBones) && paletteFrame == -1) {
        Log::Error("SkinnedMeshRenderer on \"" + gameObject()->name() + "\": the mesh has " +
                   std::to_string(Mesh->BindPoses.size()) + " bones, more than the " +
                   std::to_string(MaxBones) + " the renderer draws; the rest stay in their bind pose");
    }
    palette.resize(n);
    const Matrix4x4& own = transform()->localToWorldMatrix();
    for (size_t i = 0; i < n; ++i) {
        // Bones may be shorter than the bind poses; the missing entries count as null bones.
        const Transform* bone = i < Bones.size() ? Bones[i].get() : nullptr;
        // A missing bone leaves its vertices where the renderer's own transform puts them.
        palette[i] = bone ? bone->localToWorldMatrix() * Mesh->BindPoses[i] : own;
    }
    paletteFrame = Time::frameCount();
    return palette;
}

Bounds SkinnedMeshRenderer::localBounds() const {
    if (LocalBounds) return *LocalBounds;
    return Mesh ? Mesh->bounds() : Bounds();
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (LocalBounds) {
        const Transform* space = RootBone ? RootBone.get() : transform();
        return TransformBounds(*LocalBounds, space->localToWorldMatrix());
    }
    if (!Mesh) return Bounds(transform()->position(), Vector3::zero());
    if (!Skinned()) return TransformBounds(Mesh->bounds(), transform()->localToWorldMatrix());
    const auto& p = Palette();
    // Skinned() guarantees a bind pose, so front() exists. Each bone moves the whole mesh box and
    // the union is kept: larger than the deformed mesh, but found without visiting vertices.
    Bounds b = TransformBounds(Mesh->bounds(), p.front());
    for (const Matrix4x4& m : p) b.Encapsulate(TransformBounds(Mesh->bounds(), m));
    return b;
}

void SkinnedMeshRenderer::Collect(const RenderView&, std::vector<DrawRequest>& out) const {
    if (!Mesh) return;
    if (!Skinned()) {
        CollectMesh(Mesh.get(), transform()->localToWorldMatrix(), bounds(), nullptr, out);
        return;
    }
    Palette();
    // Palette matrices already lead to world space, hence the identity; the object's matrix here
    // would move the mesh twice.
    CollectMesh(Mesh.get(), Matrix4x4::identity(), bounds(), &palette, out);
}

}  // namespace engine
