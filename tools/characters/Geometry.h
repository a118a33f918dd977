// The shapes the character meshes are made of: rings of corners swept along an axis (limbs, torsos, heads,
// hats), bent tubes through points (a smile, straps), and the skeleton they are weighted to. Every face is
// wound to look away from its shape's inside; the engine shades each face flat when it loads the file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/MeshAsset.h"

namespace tipsy::characters {

using engine::BoneWeight;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;

// The rig's bones with their rest positions in the character's space (root on the floor between the feet).
class Skeleton {
public:
    Skeleton();
    const std::vector<std::string>& Names() const { return names; }
    // The first of the names that the rig has (later rigs add bones; earlier ones fold them into a parent).
    int Bone(std::initializer_list<const char*> candidates) const;
    Vector3 At(int bone) const { return rest[static_cast<size_t>(bone)]; }
    Vector3 At(std::initializer_list<const char*> candidates) const { return At(Bone(candidates)); }
    std::vector<engine::Matrix4x4> BindPoses() const;

private:
    std::vector<std::string> names;
    std::vector<Vector3> rest;
};

BoneWeight One(int bone);
// From a at t 0 to b at t 1.
BoneWeight Blend(int a, int b, float t);

// A ring of a swept shape: where along the axis (0 at the start, 1 at the end), its two radii (across the
// side axis and across the front axis) and how far its centre sits off the axis (side, front).
struct Ring {
    float T;
    float Side;
    float Front;
    Vector2 Offset{0, 0};
};

using WeightFn = std::function<BoneWeight(Vector3 p)>;
using ColourFn = std::function<Color32(Vector3 faceCentre)>;

ColourFn Solid(Color32 c);

class MeshBuilder {
public:
    MeshBuilder(const Skeleton& skeleton, std::string name, int slots);

    int Vertex(Vector3 p, const BoneWeight& w);
    // Flips the corners when needed so the face looks along `outward`.
    void Triangle(int slot, int a, int b, int c, Vector3 outward, Color32 colour);

    // Rings swept from `from` to `to`; a ring of radius 0 is a point (a rounded end). `side` is the
    // direction the Side radius measures along; open ends get a flat cap. `twist` turns every ring, in
    // turns of the whole circle, so two shapes side by side need not line up.
    struct Sweep {
        Vector3 From, To, SideAxis{1, 0, 0};
        std::vector<Ring> Rings;
        int Segments = 10;
        int Slot = 0;
        float Twist = 0;
        bool Caps = true;
        // Scales a ring's radius by the corner's angle (0 faces the front axis) and the ring's T; null is 1.
        std::function<float(float angle, float t)> Shape;
        // The material slot of a face by its centre; null draws every face into Slot.
        std::function<int(Vector3 faceCentre)> SlotOf;
    };
    void Swept(const Sweep& s, const WeightFn& weight, const ColourFn& colour);
    // An ellipsoid of the given radii about `centre` (axes x, y, z), `rings` from pole to pole.
    void Ellipsoid(Vector3 centre, Vector3 radii, int segments, int rings, int slot, const WeightFn& weight,
                   const ColourFn& colour);
    // A tube of radius r through the points, with `segments` corners round.
    void Tube(const std::vector<Vector3>& points, float r, int segments, int slot, const WeightFn& weight,
              Color32 colour);

    int TriangleCount() const;
    engine::MeshFileData Done();

private:
    int Colour(Color32 c);

    const Skeleton& skeleton;
    engine::MeshFileData data;
};

// Rings of a shape rounded at both ends: `ends` rings from each pole to the full radii, the rounding taking
// `round` of the length at each end.
std::vector<Ring> Capsule(float side, float front, int ends, float round);

}  // namespace tipsy::characters
