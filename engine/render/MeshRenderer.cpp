/*
 * Looks up the MeshFilter beside it on every call and turns that filter's mesh into world-space
 * bounds and draw requests. Nothing is cached here, so a swapped mesh or moved object shows in the
 * next call.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

TIPSY_COMPONENT(engine::MeshRenderer);

void MeshRenderer::Describe(FieldTable<MeshRenderer>& t) {
    t.Include<Renderer>();
}

Bounds MeshRenderer::bounds() const {
    auto* filter = GetComponent<MeshFilter>();
    // Without a mesh the result is a zero-size box at the object's position.
    if (!filter || !filter->Mesh) return Bounds(transform()->position(), Vector3::zero());
    return TransformBounds(filter->Mesh->bounds(), transform()->localToWorldMatrix());
}

void MeshRenderer::Collect(const RenderView&, std::vector<DrawRequest>& out) const {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->Mesh) return;
    const Matrix4x4& world = transform()->localToWorldMatrix();
    CollectMesh(filter->Mesh.get(), world, TransformBounds(filter->Mesh->bounds(), world), nullptr, out);
}

}  // namespace engine
