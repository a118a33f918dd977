// Meshes generated in code, flat-shaded (each face has its own vertices and normal) for the low-poly look:
// box, sphere, capsule, cylinder, cone, plane, a subdivided water grid, a frame, a flat arrow and the sprite
// quad.
// All are centred on the origin; round shapes stand along +Y. Shared() caches one mesh per description, so
// renderers that ask for the same shape share it (and can be batched).
#pragma once

#include <string>

#include "engine/core/FieldTable.h"
#include "engine/render/Mesh.h"

namespace engine {

class Primitives {
public:
    static MeshPtr Box(Vector3 size = Vector3::one());
    static MeshPtr Sphere(float radius = 0.5f, int segments = 12, int rings = 6);
    // Total height including both caps, as a capsule collider measures it.
    static MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int capRings = 3);
    static MeshPtr Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 12);
    static MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 12);
    // In the XZ plane, facing +Y, with subdivisions x subdivisions quads.
    static MeshPtr Plane(Vector2 size = {10, 10}, int subdivisions = 1);
    // A grid of cells x cells quads in the XZ plane with shared vertices for the water's vertex waves; the
    // water shader shades each triangle flat. Diagonals alternate so the facets do not line up.
    static MeshPtr WaterGrid(Vector2 size = {10, 10}, int cells = 16);
    // Flat arrow in the XZ plane, facing +Y, pointing along +Z.
    static MeshPtr Arrow(float length = 1.0f, float width = 0.6f);
    // A flat rectangular ring in the XZ plane facing +Y, `size` outside and `width` wide, each side cut into
    // pieces no longer than `step` (0: one piece) so that a vertex shader can bend it. u runs along each side
    // in units from its start, v across it from 0 inside to 1 outside: the foam around a floor.
    static MeshPtr Frame(Vector2 size = {10, 10}, float width = 0.5f, float step = 0);
    // In the XY plane, facing -Z (towards a camera looking along +Z): the sprite quad.
    static MeshPtr Quad(Vector2 size = {1, 1});

    // The mesh a description names: "Box" or {"shape": "Box", "size": [8, 3, 8]} and so on (see
    // content/README.md), or a mesh file's content path ("characters/meshes/x.mesh.json", see MeshAsset).
    // Cached by description; errors go to ctx and give null.
    static MeshPtr Shared(const Json& description, LoadContext& ctx);
    static const char* ShapeNames();
};

}  // namespace engine

namespace engine {

// A mesh field: a generated shape's description (see Primitives::Shared) or null.
template <>
struct FieldCodec<MeshPtr> {
    static constexpr FieldKind Kind = FieldKind::Asset;
    static std::string TypeName() {
        return "a mesh shape (\"Box\" or {\"shape\": \"Box\", ...}), a mesh file path (\"x.mesh.json\") or "
               "null";
    }
    static Json Save(const MeshPtr& m, const SaveContext&) { return m ? m->Source : Json(nullptr); }
    static void Load(MeshPtr& m, const Json& j, LoadContext& ctx) {
        m = j.is_null() ? nullptr : Primitives::Shared(j, ctx);
    }
    static void Copy(const MeshPtr& s, MeshPtr& d, CloneContext&) { d = s; }
};

}  // namespace engine
