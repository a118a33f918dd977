// The two bodies: their proportions, how a point of the body follows the bones, and the body parts the
// customization shows and hides (Head is made by Heads, the rest here).
#pragma once

#include "tools/characters/Geometry.h"

namespace tipsy::characters {

// Material slots of the meshes: body parts draw slot 0 with the skin material and slot 1 with the paint
// material (white, so the face colours show as they are); clothes draw everything with the paint material.
constexpr int SkinSlot = 0;
constexpr int PaintSlot = 1;

// Colours written into the faces. Skin faces are white (the skin material gives their colour).
namespace colours {
constexpr Color32 Skin{255, 255, 255, 255};
constexpr Color32 White{248, 249, 250, 255};
constexpr Color32 Navy{29, 53, 87, 255};
constexpr Color32 Eye{34, 34, 59, 255};
constexpr Color32 Cheek{244, 151, 142, 255};
constexpr Color32 Mouth{122, 46, 58, 255};
constexpr Color32 Red{230, 57, 70, 255};
constexpr Color32 Orange{244, 162, 97, 255};
constexpr Color32 Purple{155, 93, 229, 255};
constexpr Color32 Turquoise{46, 196, 182, 255};
constexpr Color32 Teal{14, 124, 134, 255};
constexpr Color32 Lagoon{72, 202, 228, 255};
constexpr Color32 Ocean{0, 119, 182, 255};
constexpr Color32 Blue{91, 141, 239, 255};
constexpr Color32 DeepBlue{43, 76, 155, 255};
constexpr Color32 Mint{142, 227, 200, 255};
constexpr Color32 Green{42, 157, 143, 255};
constexpr Color32 Yellow{255, 183, 3, 255};
constexpr Color32 Sand{233, 196, 106, 255};
constexpr Color32 Pink{239, 71, 111, 255};
constexpr Color32 Brown{107, 66, 38, 255};
constexpr Color32 Charcoal{52, 58, 64, 255};
}  // namespace colours

// Lighter or darker by a factor (1.3 lighter, 0.7 darker), for trims.
Color32 Shade(Color32 c, float factor);

struct BodyShape {
    bool Female = false;
    float ShoulderCap;    // radius of the round shoulder at the top of each arm
    float ShoulderWidth;  // the torso's half width at the shoulders, beyond the shoulder joints
    float ChestX, ChestZ, WaistX, WaistZ, HipX, HipZ;
    float UpperArm, LowerArm, Hand;
    float Thigh, Shin;
    Vector3 HeadRadii;
};

BodyShape MaleShape();
BodyShape FemaleShape();

// Where the body's joints are, read from the rig.
struct Joints {
    explicit Joints(const Skeleton& s);
    const Skeleton& Rig;
    int Hips, Spine, Chest, Neck, Head;
    int UpperArm[2], LowerArm[2], Hand[2];  // [0] left (-X), [1] right
    int UpperLeg[2], LowerLeg[2], Foot[2];
    Vector3 Shoulder[2], Elbow[2], Wrist[2], Hip[2], Knee[2], Ankle[2];
    float WaistY, TopY;
    Vector3 HeadCentre(const BodyShape& b) const;
    static int Side(Vector3 p) { return p.x < 0 ? 0 : 1; }
};

// A point near a chain of bones follows the bone whose stretch it lies along, shared half and half at each
// joint and blended over `band` around it; before the first joint it blends into `parent`.
WeightFn Chain(const Skeleton& s, std::vector<int> bones, int parent, float band);
// The torso: Hips, Spine, Chest, Neck by height.
WeightFn TorsoWeights(const Joints& j);
// The arm and hand of the point's side.
WeightFn ArmWeights(const Joints& j);
// The pelvis on the Hips, and each leg down to the foot.
WeightFn LegWeights(const Joints& j);
// A skirt's hem: the Hips, with the lower part pulled along a little by the thigh of its side.
WeightFn SkirtWeights(const Joints& j, float hemY);
WeightFn HeadWeights(const Joints& j);

// The rings of the torso between two heights, grown by `inflate` (clothes lie over the body).
std::vector<Ring> TorsoRings(const Joints& j, const BodyShape& b, float bottomY, float inflate,
                             bool closeTop);

engine::MeshFileData Torso(const Joints& j, const BodyShape& b, const std::string& name);
engine::MeshFileData Arms(const Joints& j, const BodyShape& b, const std::string& name);
engine::MeshFileData Hands(const Joints& j, const BodyShape& b, const std::string& name);
engine::MeshFileData Legs(const Joints& j, const BodyShape& b, const std::string& name);
engine::MeshFileData Feet(const Joints& j, const BodyShape& b, const std::string& name);

// A sweep from `from` to `to` (clothes and limbs use it for their tubes).
MeshBuilder::Sweep Between(Vector3 from, Vector3 to, std::vector<Ring> rings, int segments, int slot);

}  // namespace tipsy::characters
