/*
 * Holds the geometry calculations of a mesh: bounds, averaged normals and the smoothed normals for
 * outlines. The public arrays can be edited directly, so MarkChanged has to follow an edit; it
 * raises the version and recomputes the bounds. SmoothNormals compares that version with the one
 * its cached result was made for.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>
#include <map>
#include <tuple>

namespace engine {

namespace {
long NextMeshId() {
    static std::atomic<long> next{0};
    return ++next;
}
}  // namespace

Mesh::Mesh() : meshId(NextMeshId()) {}

// The copy gets its own id and starts with an empty smooth-normal cache, which is filled on first
// use.
Mesh::Mesh(const Mesh& o)
    : Name(o.Name),
      Vertices(o.Vertices),
      Normals(o.Normals),
      Uv(o.Uv),
      Colors(o.Colors),
      Triangles(o.Triangles),
      SubMeshes(o.SubMeshes),
      BoneWeights(o.BoneWeights),
      BindPoses(o.BindPoses),
      BoneNames(o.BoneNames),
      Source(o.Source),
      meshBounds(o.meshBounds),
      meshId(NextMeshId()) {}

SubMesh Mesh::GetSubMesh(int index) const {
    if (SubMeshes.empty()) return {0, static_cast<uint32_t>(Triangles.size())};
    // An index outside the list gives an empty range, so nothing is drawn from it.
    if (index < 0 || index >= static_cast<int>(SubMeshes.size())) return {};
    return SubMeshes[index];
}

void Mesh::RecalculateBounds() {
    if (Vertices.empty()) {
        meshBounds = Bounds();
        return;
    }
    // Starting from the first vertex keeps the origin out of the box unless the mesh reaches it.
    Vector3 lo = Vertices[0], hi = Vertices[0];
    for (const Vector3& v : Vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    meshBounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    Normals.assign(Vertices.size(), Vector3::zero());
    for (size_t i = 0; i + 2 < Triangles.size(); i += 3) {
        uint32_t a = Triangles[i], b = Triangles[i + 1], c = Triangles[i + 2];
        if (a >= Vertices.size() || b >= Vertices.size() || c >= Vertices.size()) continue;
        // Clockwise seen from the front (left-handed, as the camera sees it).
        Vector3 n = Vector3::Cross(Vertices[b] - Vertices[a], Vertices[c] - Vertices[a]);
        // The cross product isn't normalised before it is added. Its length is twice the
        // triangle's area, so a face of area 3 pulls the shared normal three times as hard as one
        // of area 1.
        Normals[a] += n;
        Normals[b] += n;
        Normals[c] += n;
    }
    for (Vector3& n : Normals) n = n.normalized();
    MarkChanged();
}

const std::vector<Vector3>& Mesh::SmoothNormals() const {
    if (smoothVersion == changeVersion && smoothNormals.size() == Vertices.size()) return smoothNormals;
    // Positions are merged on a fine grid so that vertices split for flat shading meet again.
    auto key = [](Vector3 p) {
        // Cells are 0.0001 wide: x = 0.00004 and x = 0 both round to 0, while 0.00006 rounds to 1.
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    // A direction shared by several faces of one corner counts once, so a box corner points diagonally.
    std::map<std::tuple<long, long, long>, std::vector<Vector3>> directions;
    for (size_t i = 0; i < Vertices.size(); ++i) {
        Vector3 n = i < Normals.size() ? Normals[i] : Vector3::up();
        auto& list = directions[key(Vertices[i])];
        bool seen = false;
        for (const Vector3& d : list) seen = seen || d == n;
        if (!seen) list.push_back(n);
    }
    smoothNormals.resize(Vertices.size());
    for (size_t i = 0; i < Vertices.size(); ++i) {
        Vector3 sum;
        for (const Vector3& d : directions[key(Vertices[i])]) sum += d;
        Vector3 n = sum.normalized();
        // Opposite directions, as on a two-sided sheet, cancel to zero; the vertex then keeps its
        // own normal.
        smoothNormals[i] = n.sqrMagnitude() > 0 ? n : (i < Normals.size() ? Normals[i] : Vector3::up());
    }
    smoothVersion = changeVersion;
    return smoothNormals;
}

void Mesh::MarkChanged() {
    ++changeVersion;
    RecalculateBounds();
}

}  // namespace engine
