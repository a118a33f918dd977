/*
 * Turns simple solids into skinned, face-coloured meshes for the rig. Skeleton takes bone names
 * and rest positions from HumanoidRig, and MeshBuilder copies them into the mesh first, so bone
 * numbers in the weights index the same list. Swept, Ellipsoid and Tube lay rings of vertices, ask
 * the weight function at each one, and join neighbouring rings with triangles. Triangle alone
 * writes faces: it drops slivers, turns the winding outwards and records one palette colour per
 * face. Shapes add up in one mesh until Done hands it out.
 */
#include "tools/characters/Geometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/anim/HumanoidRig.h"
#include "engine/core/Mathf.h"

namespace tipsy::characters {

using engine::HumanoidRig;

// Adds up each bone's offset from its parent into a position in model space. Parents must come
// before their children in the list, because a parent is looked up among the bones already added.
// names and rest share one numbering.
Skeleton::Skeleton() {
    for (const auto& b : HumanoidRig::Bones()) {
        Vector3 p = b.RestPosition;
        if (b.Parent) {
            auto it = std::find(names.begin(), names.end(), b.Parent);
            p += rest[static_cast<size_t>(it - names.begin())];
        }
        names.emplace_back(b.Name);
        rest.push_back(p);
    }
}

// Tries the names in the order given and returns the first the rig has, so put the preferred one
// first. The list must not be empty, as its first name goes into the error.
int Skeleton::Bone(std::initializer_list<const char*> candidates) const {
    for (const char* c : candidates) {
        auto it = std::find(names.begin(), names.end(), c);
        if (it != names.end()) return static_cast<int>(it - names.begin());
    }
    throw std::runtime_error("the rig has no bone named " + std::string(*candidates.begin()));
}

std::vector<engine::Matrix4x4> Skeleton::BindPoses() const {
    std::vector<engine::Matrix4x4> poses;
    // Bones rest unrotated, so each bind pose only moves the mesh to the bone's origin.
    for (Vector3 p : rest) poses.push_back(engine::Matrix4x4::Translate(-p));
    return poses;
}

// The unused entries name bone 0 but have weight 0, so they pull on nothing.
BoneWeight One(int bone) {
    return {{bone, 0, 0, 0}, {1, 0, 0, 0}};
}

// A t of 0.25 gives three quarters to a and one quarter to b. At or beyond either end, or when
// both bones are the same, a single bone is returned, so no vertex lists a bone twice or with no
// weight.
BoneWeight Blend(int a, int b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= 0 || a == b) return One(a);
    if (t >= 1) return One(b);
    return {{a, b, 0, 0}, {1 - t, t, 0, 0}};
}

ColourFn Solid(Color32 c) {
    return [c](Vector3) { return c; };
}

// Rings for a tube with rounded ends; round is the share of the length each end takes and must not
// exceed 0.5, or the rings run out of order. With ends = 2 and round = 0.25 the rings are at 0,
// 0.073, 0.25, 0.75, 0.927 and 1. ends must be at least 1, since it divides.
std::vector<Ring> Capsule(float side, float front, int ends, float round) {
    std::vector<Ring> rings;
    for (int k = 0; k <= ends; ++k) {
        float a = engine::Mathf::PI * 0.5f * static_cast<float>(k) / static_cast<float>(ends);
        rings.push_back({round * (1 - std::cos(a)), side * std::sin(a), front * std::sin(a)});
    }
    for (int k = ends; k >= 0; --k) {
        float a = engine::Mathf::PI * 0.5f * static_cast<float>(k) / static_cast<float>(ends);
        rings.push_back({1 - round * (1 - std::cos(a)), side * std::sin(a), front * std::sin(a)});
    }
    return rings;
}

MeshBuilder::MeshBuilder(const Skeleton& s, std::string name, int slots) : skeleton(s) {
    data.Name = std::move(name);
    data.Bones = s.Names();
    data.BindPoses = s.BindPoses();
    data.SubMeshes.resize(static_cast<size_t>(slots));
}

// Positions and weights grow together, so an index fits both. Equal positions are not merged.
int MeshBuilder::Vertex(Vector3 p, const BoneWeight& w) {
    data.Vertices.push_back(p);
    data.Weights.push_back(w);
    return static_cast<int>(data.Vertices.size()) - 1;
}

// Reuses a colour already in the palette; faces store the index, so entries must never be removed
// or reordered.
int MeshBuilder::Colour(Color32 c) {
    auto it = std::find(data.Palette.begin(), data.Palette.end(), c);
    if (it != data.Palette.end()) return static_cast<int>(it - data.Palette.begin());
    data.Palette.push_back(c);
    return static_cast<int>(data.Palette.size()) - 1;
}

// The caller need not care about the order of the corners: b and c are swapped if the face looks
// away from outward. The slot must be below the count given to the constructor.
void MeshBuilder::Triangle(int slot, int a, int b, int c, Vector3 outward, Color32 colour) {
    const auto& v = data.Vertices;
    Vector3 n = Vector3::Cross(v[static_cast<size_t>(b)] - v[static_cast<size_t>(a)],
                               v[static_cast<size_t>(c)] - v[static_cast<size_t>(a)]);
    if (n.sqrMagnitude() < 1e-12f) return;  // a sliver at a pole
    if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
    auto& part = data.SubMeshes[static_cast<size_t>(slot)];
    part.Triangles.insert(part.Triangles.end(),
                          {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c)});
    part.Colors.push_back(Colour(colour));
}

// From and To must differ, and SideAxis must not be parallel to the line between them, or the
// frame collapses to zero vectors.
void MeshBuilder::Swept(const Sweep& s, const WeightFn& weight, const ColourFn& colour) {
    const Vector3 axis = (s.To - s.From).normalized();
    // Takes the part along the axis out of SideAxis, so the rings stand square to the sweep even
    // when the wanted side direction is slanted.
    Vector3 side = (s.SideAxis - axis * Vector3::Dot(s.SideAxis, axis)).normalized();
    // The front axis completes the frame on the side where the character faces (+Z), or up for level axes.
    Vector3 front = Vector3::Cross(side, axis);
    if (Vector3::Dot(front, {0, 0.01f, 1}) < 0) front = -front;
    const float length = (s.To - s.From).magnitude();
    std::vector<std::vector<int>> rings;
    std::vector<Vector3> centres;
    for (const Ring& r : s.Rings) {
        Vector3 c = s.From + axis * (length * r.T) + side * r.Offset.x + front * r.Offset.y;
        centres.push_back(c);
        std::vector<int> ring;
        // A radius that is zero up to rounding (cos of a right angle) is a pole, whatever the build computes.
        if (r.Side < 1e-5f && r.Front < 1e-5f) {
            ring.push_back(Vertex(c, weight(c)));
        } else {
            for (int k = 0; k < s.Segments; ++k) {
                // Angle 0 points to the front and a quarter turn to the side. Twist counts in
                // whole turns, so 0.5 / Segments shifts a ring by half a face.
                float a = 2 * engine::Mathf::PI * (static_cast<float>(k) / s.Segments + s.Twist);
                float scale = s.Shape ? s.Shape(a, r.T) : 1.0f;
                Vector3 p =
                    c + front * (std::cos(a) * r.Front * scale) + side * (std::sin(a) * r.Side * scale);
                ring.push_back(Vertex(p, weight(p)));
            }
        }
        rings.push_back(ring);
    }
    // The remainder wraps the last corner round to the first, and makes every corner of a
    // one-vertex pole the same vertex.
    auto at = [](const std::vector<int>& ring, int k) { return ring[static_cast<size_t>(k) % ring.size()]; };
    const auto& v = data.Vertices;
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        const auto& r0 = rings[i];
        const auto& r1 = rings[i + 1];
        Vector3 mid = (centres[i] + centres[i + 1]) * 0.5f;
        for (int k = 0; k < s.Segments; ++k) {
            int a = at(r0, k), b = at(r0, k + 1), c = at(r1, k), d = at(r1, k + 1);
            Vector3 faceCentre = (v[a] + v[b] + v[c] + v[d]) * 0.25f;
            Color32 col = colour(faceCentre);
            const int slot = s.SlotOf ? s.SlotOf(faceCentre) : s.Slot;
            Vector3 out = faceCentre - mid;
            // At a pole two corners coincide, so only the other triangle of the four-cornered face
            // is drawn.
            if (a != b) Triangle(slot, a, b, c, out, col);
            if (c != d) Triangle(slot, b, d, c, out, col);
        }
    }
    if (!s.Caps) return;
    for (bool start : {true, false}) {
        const auto& ring = start ? rings.front() : rings.back();
        // A pole is already closed and needs no cap.
        if (ring.size() < 3) continue;
        Vector3 c = start ? centres.front() : centres.back();
        int centre = Vertex(c, weight(c));
        Color32 col = colour(c);
        const int slot = s.SlotOf ? s.SlotOf(c) : s.Slot;
        for (int k = 0; k < s.Segments; ++k)
            Triangle(slot, centre, at(ring, k), at(ring, k + 1), start ? -axis : axis, col);
    }
}

void MeshBuilder::Ellipsoid(Vector3 centre, Vector3 radii, int segments, int rings, int slot,
                            const WeightFn& weight, const ColourFn& colour) {
    // A sphere's profile as a sweep from bottom to top. rings counts the bands: 4 gives rings at
    // heights 0, 0.15, 0.5, 0.85 and 1 with 0, 0.71, 1, 0.71 and 0 of the radius, the ends being
    // poles.
    Sweep s;
    s.From = centre - Vector3(0, radii.y, 0);
    s.To = centre + Vector3(0, radii.y, 0);
    s.Segments = segments;
    s.Slot = slot;
    for (int k = 0; k <= rings; ++k) {
        float theta = engine::Mathf::PI * static_cast<float>(k) / static_cast<float>(rings);
        float r = std::sin(theta);
        s.Rings.push_back({(1 - std::cos(theta)) * 0.5f, radii.x * r, radii.z * r});
    }
    Swept(s, weight, colour);
}

// Needs at least two points, with neighbours apart, since directions come from their differences.
// Both ends are always closed.
void MeshBuilder::Tube(const std::vector<Vector3>& points, float r, int segments, int slot,
                       const WeightFn& weight, Color32 colour) {
    std::vector<std::vector<int>> rings;
    for (size_t i = 0; i < points.size(); ++i) {
        // Inner points take the direction from the point before to the point after, so a ring
        // halves the bend; the ends use their only neighbour.
        Vector3 dir = (points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0]).normalized();
        // Up can't serve as reference for a nearly vertical stretch, where the cross product would
        // shrink towards zero.
        Vector3 ref = std::fabs(dir.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
        Vector3 u = Vector3::Cross(dir, ref).normalized(), w = Vector3::Cross(u, dir).normalized();
        std::vector<int> ring;
        for (int k = 0; k < segments; ++k) {
            float a = 2 * engine::Mathf::PI * static_cast<float>(k) / segments;
            Vector3 p = points[i] + u * (std::cos(a) * r) + w * (std::sin(a) * r);
            ring.push_back(Vertex(p, weight(p)));
        }
        rings.push_back(ring);
    }
    const auto& v = data.Vertices;
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        Vector3 mid = (points[i] + points[i + 1]) * 0.5f;
        for (int k = 0; k < segments; ++k) {
            int a = rings[i][k], b = rings[i][(k + 1) % segments], c = rings[i + 1][k],
                d = rings[i + 1][(k + 1) % segments];
            Vector3 out = (v[a] + v[d]) * 0.5f - mid;
            Triangle(slot, a, b, c, out, colour);
            Triangle(slot, b, d, c, out, colour);
        }
    }
    for (size_t end : {size_t{0}, points.size() - 1}) {
        int centre = Vertex(points[end], weight(points[end]));
        Vector3 out = points[end] - points[end == 0 ? 1 : end - 1];
        for (int k = 0; k < segments; ++k)
            Triangle(slot, centre, rings[end][k], rings[end][(k + 1) % segments], out, colour);
    }
}

int MeshBuilder::TriangleCount() const {
    size_t n = 0;
    for (const auto& p : data.SubMeshes) n += p.Triangles.size() / 3;
    return static_cast<int>(n);
}

// Returns a copy and leaves the builder as it is.
engine::MeshFileData MeshBuilder::Done() {
    // Every slot stays, drawn into or not: a renderer with more materials than sub-meshes draws the last
    // sub-mesh again with the extra ones, so body parts keep one sub-mesh per material.
    return data;
}

}  // namespace tipsy::characters
