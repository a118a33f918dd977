// Geometry shared by renderers: positions, normals, texture coordinates, vertex colours, triangles split into
// sub-meshes (one per material), and bone weights with bind poses for skinning. Owned through shared_ptr.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Json.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector.h"

namespace engine {

// Up to four bones per vertex; weights sum to 1.
struct BoneWeight {
    int BoneIndex[4] = {0, 0, 0, 0};
    float Weight[4] = {1, 0, 0, 0};
};

struct SubMesh {
    uint32_t IndexStart = 0;
    uint32_t IndexCount = 0;
};

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    std::string Name;
    std::vector<Vector3> Vertices;
    std::vector<Vector3> Normals;
    std::vector<Vector2> Uv;
    std::vector<Color32> Colors;  // empty: white
    std::vector<uint32_t> Triangles;
    std::vector<SubMesh> SubMeshes;  // empty: all triangles are sub-mesh 0
    std::vector<BoneWeight> BoneWeights;
    std::vector<Matrix4x4> BindPoses;    // bone space from mesh space, one per bone
    std::vector<std::string> BoneNames;  // the bones' names in palette order, when the mesh came from a file
    // How a generated mesh was made (its field-table form); null for meshes built in code.
    Json Source;

    int subMeshCount() const { return SubMeshes.empty() ? 1 : static_cast<int>(SubMeshes.size()); }
    SubMesh GetSubMesh(int index) const;
    const Bounds& bounds() const { return meshBounds; }
    void RecalculateBounds();
    // Normals averaged over the faces around each vertex (for meshes whose vertices are shared).
    void RecalculateNormals();
    // Normals averaged over every vertex at the same position, so flat-shaded meshes still get a hull
    // without gaps at their corners (the outline pass pushes vertices along these).
    const std::vector<Vector3>& SmoothNormals() const;

    // Call after editing the arrays: renderers upload the mesh again.
    void MarkChanged();
    unsigned long version() const { return changeVersion; }
    // Unique for the run: batching and GPU caches key on it.
    long id() const { return meshId; }

private:
    Bounds meshBounds;
    unsigned long changeVersion = 1;
    long meshId;
    mutable std::vector<Vector3> smoothNormals;
    mutable unsigned long smoothVersion = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
