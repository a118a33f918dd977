// Meshes stored as content files (`*.mesh.json`), written by the authoring tools and named by path wherever a
// mesh field takes a shape, so skinned characters and their clothes come from content rather than code.
// MeshFileData is the file's form (shared corners, a colour per face); Build turns it into a flat-shaded
// Mesh.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/Mesh.h"

namespace engine {

struct MeshFileData {
    // The triangles drawn with one material slot; Colors, when given, holds a palette index per triangle.
    struct Part {
        std::vector<uint32_t> Triangles;
        std::vector<int> Colors;
    };

    std::string Name;
    std::vector<std::string> Bones;    // names of the bones the weights index, in palette order
    std::vector<Matrix4x4> BindPoses;  // one per bone: bone space from mesh space
    std::vector<Vector3> Vertices;     // corners shared by the faces around them
    std::vector<BoneWeight> Weights;   // one per vertex when there are bones, else empty
    std::vector<Color32> Palette;      // face colours, multiplied with the material's
    std::vector<Part> SubMeshes;

    // The file's JSON: numbers rounded (positions to 0.1 mm, weights to 0.001) and written in the same
    // order every time, so a tool that runs again writes the same bytes.
    Json ToJson() const;
    // ToJson as the file's text: one key per line with each value on one line, so the files stay small and
    // a change shows as the keys it touched.
    std::string ToText() const;
    // Strict reading: every problem goes to ctx as "file: /json/path: message"; false when there was any.
    static bool Parse(const Json& j, LoadContext& ctx, MeshFileData& out);
    // Every face gets its own corners and normal (the low-poly look), carrying its colour and weights.
    MeshPtr Build() const;
};

class MeshAsset : public Asset {
public:
    MeshPtr Mesh;

    // Whether a mesh field's string names a mesh file rather than a generated shape.
    static bool IsMeshPath(const std::string& text);
    // The cached mesh of a content path; null with the file's errors added to ctx.
    static MeshPtr Load(const std::string& path, LoadContext& ctx);
};

}  // namespace engine
