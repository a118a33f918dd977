/*
 * Keeps a process-wide list of enabled renderers and turns a mesh with its materials into draw
 * requests. OnEnable and OnDisable maintain the list, and EnabledIn filters it by scene. Materials
 * may be shared with other renderers until material() or materials() replaces them with private
 * copies, tracked per slot in ownsMaterial.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MaterialJson.h"

namespace engine {

namespace {
std::vector<Renderer*>& Enabled() {
    static std::vector<Renderer*> list;
    return list;
}
}  // namespace

TIPSY_COMPONENT(engine::Renderer);

void Renderer::Describe(FieldTable<Renderer>& t) {
    t.Field("Materials", &Renderer::Materials);
    t.Field("CastShadows", &Renderer::CastShadows);
    t.Field("ReceiveShadows", &Renderer::ReceiveShadows);
    t.Field("SortingOrder", &Renderer::SortingOrder);
}

// The list holds raw pointers, so a renderer destroyed without OnDisable must still take itself
// out.
Renderer::~Renderer() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Renderer::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Renderer::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Renderer*> Renderer::EnabledIn(const Scene* scene) {
    std::vector<Renderer*> out;
    for (Renderer* r : Enabled())
        if (r->gameObject()->scene() == scene) out.push_back(r);
    return out;
}

void Renderer::setSharedMaterial(MaterialPtr m) {
    if (Materials.empty())
        Materials.push_back(std::move(m));
    else
        Materials.front() = std::move(m);
    // The new material counts as shared, so the next material() call copies it rather than
    // exposing it to edits that other users would see.
    if (!ownsMaterial.empty()) ownsMaterial.front() = false;
}

Material* Renderer::material() {
    if (Materials.empty() || !Materials.front()) return nullptr;
    // This copies the materials of all slots, not just the first.
    return materials().front();
}

std::vector<Material*> Renderer::materials() {
    ownsMaterial.resize(Materials.size(), false);
    std::vector<Material*> out;
    for (size_t i = 0; i < Materials.size(); ++i) {
        if (Materials[i] && !ownsMaterial[i]) {
            Materials[i] = std::make_shared<Material>(*Materials[i]);
            ownsMaterial[i] = true;
        }
        out.push_back(Materials[i].get());
    }
    return out;
}

void Renderer::CollectMesh(const Mesh* mesh, const Matrix4x4& world, const Bounds& worldBounds,
                           const std::vector<Matrix4x4>* bones, std::vector<DrawRequest>& out) const {
    if (!mesh || mesh->Vertices.empty()) return;
    int subMeshes = mesh->subMeshCount();
    for (size_t i = 0; i < Materials.size(); ++i) {
        if (!Materials[i] || !Materials[i]->shader()) continue;
        DrawRequest d;
        // Mesh and bones are passed on as pointers, so they must outlive the request.
        d.MeshData = mesh;
        // Materials beyond the last submesh draw that one again: 3 materials on 2 submeshes draw
        // 0, 1 and 1.
        d.SubMesh = std::min(static_cast<int>(i), subMeshes - 1);
        d.MaterialData = Materials[i].get();
        d.World = world;
        d.Bones = bones;
        d.WorldBounds = worldBounds;
        d.CastShadows = CastShadows;
        d.ReceiveShadows = ReceiveShadows;
        d.SortingOrder = SortingOrder;
        d.Owner = this;
        out.push_back(d);
    }
}

Bounds Renderer::TransformBounds(const Bounds& local, const Matrix4x4& world) {
    Vector3 c = world.MultiplyPoint3x4(local.center);
    Vector3 e;
    // The box around the transformed box: each world axis sums the absolute matrix columns.
    for (int row = 0; row < 3; ++row) {
        // A box with extents of 1 turned 45 degrees about Y gets 0.707 + 0.707 = 1.414 in x and z;
        // without the absolute values the terms could cancel.
        e[row] = std::fabs(world(row, 0)) * local.extents.x + std::fabs(world(row, 1)) * local.extents.y +
                 std::fabs(world(row, 2)) * local.extents.z;
    }
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

}  // namespace engine
