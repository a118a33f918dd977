/*
 * Builds the body's meshes from a skeleton and a set of radii. Joints looks up the bones and their
 * positions once, and the part builders combine these with a BodyShape into rings or ellipsoids.
 * They hand those to a MeshBuilder together with a function that weights a point to bones and one
 * that colours it. Most weight functions come from Chain, which finds how far along a run of bones
 * a point lies and blends near the joints. Side 0 is left, at negative x, and side 1 is right
 * throughout.
 */
#include "tools/characters/Body.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tipsy::characters {

// Below 1 the factor scales a channel towards black; from 1 up it divides the distance to white.
// With 0.5, 200 becomes 100; with 2, 155 becomes 255 - 100 / 2 = 205. The result is opaque
// whatever alpha came in.
Color32 Shade(Color32 c, float f) {
    auto ch = [f](std::uint8_t v) {
        float x = f >= 1 ? 255 - (255 - v) / f : v * f;
        return static_cast<std::uint8_t>(std::clamp(std::lround(x), 0L, 255L));
    };
    return {ch(c.r), ch(c.g), ch(c.b), 255};
}

// Fields not set here keep the defaults of BodyShape. The radii are in the skeleton's units, since
// they are added to joint positions.
BodyShape MaleShape() {
    BodyShape b;
    b.ShoulderCap = 0.08f;
    b.ShoulderWidth = 0.01f;
    b.ChestX = 0.145f, b.ChestZ = 0.128f, b.WaistX = 0.138f, b.WaistZ = 0.118f, b.HipX = 0.148f,
    b.HipZ = 0.118f;
    b.UpperArm = 0.06f, b.LowerArm = 0.055f, b.Hand = 0.066f;
    b.Thigh = 0.092f, b.Shin = 0.074f;
    b.HeadRadii = {0.215f, 0.225f, 0.2f};
    return b;
}

BodyShape FemaleShape() {
    BodyShape b;
    b.Female = true;
    b.ShoulderCap = 0.058f;
    // This is added to the shoulder joint's x in TorsoRings, so a negative value draws the torso's
    // shoulders in from the joints.
    b.ShoulderWidth = -0.035f;
    b.ChestX = 0.132f, b.ChestZ = 0.122f, b.WaistX = 0.105f, b.WaistZ = 0.098f;
    b.HipX = 0.175f, b.HipZ = 0.125f;
    b.UpperArm = 0.05f, b.LowerArm = 0.046f, b.Hand = 0.058f;
    b.Thigh = 0.09f, b.Shin = 0.068f;
    b.HeadRadii = {0.21f, 0.222f, 0.196f};
    return b;
}

// Bone indexes are kept for the weights and joint positions for the shapes. The part builders read
// both from here, so a mesh and its weights follow the same skeleton.
Joints::Joints(const Skeleton& s) : Rig(s) {
    Hips = s.Bone({"Hips"});
    Spine = s.Bone({"Spine", "Hips"});
    Chest = s.Bone({"Chest", "Spine"});
    Neck = s.Bone({"Neck", "Head"});
    Head = s.Bone({"Head"});
    const char* sides[2] = {".L", ".R"};
    for (int i = 0; i < 2; ++i) {
        // The joined name is a temporary that lives until the end of the return statement, long
        // enough for the lookup.
        auto bone = [&](const char* name) { return s.Bone({(std::string(name) + sides[i]).c_str()}); };
        UpperArm[i] = bone("UpperArm"), LowerArm[i] = bone("LowerArm"), Hand[i] = bone("Hand");
        UpperLeg[i] = bone("UpperLeg"), LowerLeg[i] = bone("LowerLeg"), Foot[i] = bone("Foot");
        Shoulder[i] = s.At(UpperArm[i]), Elbow[i] = s.At(LowerArm[i]), Wrist[i] = s.At(Hand[i]);
        Hip[i] = s.At(UpperLeg[i]), Knee[i] = s.At(LowerLeg[i]), Ankle[i] = s.At(Foot[i]);
    }
    WaistY = s.At(Spine).y + 0.03f;
    TopY = 1.8f;
}

// The centre sits one vertical radius below TopY, so the crown stays at 1.8 for any head size: a
// radius of 0.225 puts the centre at 1.575.
Vector3 Joints::HeadCentre(const BodyShape& b) const {
    return {0, TopY - b.HeadRadii.y, 0.01f};
}

// The returned function first finds the stretch nearest to the point and the distance along the
// chain there, then turns that distance into one bone or a blend of two. It holds copies of the
// bones and joints, so it may outlive the skeleton. The list needs at least one bone, and a parent
// of -1 means there is none to blend with.
WeightFn Chain(const Skeleton& s, std::vector<int> bones, int parent, float band) {
    // A bone repeated next to itself would give a stretch of no length and so no direction.
    bones.erase(std::unique(bones.begin(), bones.end()), bones.end());
    std::vector<Vector3> joints;
    for (int b : bones) joints.push_back(s.At(b));
    return [=](Vector3 p) {
        const size_t n = joints.size();
        // The stretch of each bone runs to the next joint; the last one runs on in the same direction.
        float bestDist = std::numeric_limits<float>::max(), along = 0, start = 0;
        std::vector<float> lengths(n, std::numeric_limits<float>::max());
        for (size_t k = 0; k < n; ++k) {
            Vector3 dir = k + 1 < n ? joints[k + 1] - joints[k]
                                    : (n > 1 ? joints[k] - joints[k - 1] : Vector3(0, 1, 0));
            float len = k + 1 < n ? dir.magnitude() : std::numeric_limits<float>::max();
            dir = dir.normalized();
            lengths[k] = len;
            float t = Vector3::Dot(p - joints[k], dir);
            t = std::min(t, len);
            // Only the first stretch may go below zero. A point before the first joint then gets a
            // negative distance, which carries the blend on towards the parent.
            if (k > 0) t = std::max(t, 0.0f);
            float d = (p - (joints[k] + dir * t)).magnitude();
            // The small margin keeps a point that is equally near two stretches with the earlier
            // one, whatever the rounding.
            if (d < bestDist - 1e-6f) bestDist = d, along = start + t;
            if (k + 1 < n) start += len;
        }
        float at = 0;
        for (size_t k = 0; k < n; ++k) {
            float end = k + 1 < n ? at + lengths[k] : std::numeric_limits<float>::max();
            if (along < end || k + 1 == n) {
                // The blend reaches half and half at the joint from both sides, so weights do not
                // jump there. With a band of 0.05, a point 0.025 past the joint gives its own bone
                // 0.75, and one 0.025 before it gives the next bone 0.25.
                float past = along - at, before = end - along;
                int previous = k > 0 ? bones[k - 1] : parent;
                if (past < band && previous >= 0) return Blend(previous, bones[k], 0.5f + 0.5f * past / band);
                if (before < band && k + 1 < n)
                    return Blend(bones[k], bones[k + 1], 0.5f * (1 - before / band));
                return One(bones[k]);
            }
            at = end;
        }
        return One(bones.back());
    };
}

WeightFn TorsoWeights(const Joints& j) {
    // With no parent, the lower edge of the torso stays wholly with the first bone.
    return Chain(j.Rig, {j.Hips, j.Spine, j.Chest, j.Neck}, -1, 0.06f);
}

WeightFn ArmWeights(const Joints& j) {
    WeightFn sides[2];
    for (int i = 0; i < 2; ++i)
        sides[i] = Chain(j.Rig, {j.UpperArm[i], j.LowerArm[i], j.Hand[i]}, j.Chest, 0.045f);
    // Both chains are built once and copied into the function; each point then picks the one for
    // its side. The chest as parent softens the shoulder.
    return [sides](Vector3 p) { return sides[Joints::Side(p)](p); };
}

WeightFn LegWeights(const Joints& j) {
    WeightFn sides[2];
    // The foot is not in the chain, so the lower leg's stretch runs on past the ankle.
    for (int i = 0; i < 2; ++i) sides[i] = Chain(j.Rig, {j.UpperLeg[i], j.LowerLeg[i]}, j.Hips, 0.05f);
    return [sides](Vector3 p) { return sides[Joints::Side(p)](p); };
}

// The legs' pull grows with the square of the way down: none at the hip joints, 0.1125 halfway and
// 0.45 at the hem, with the hips keeping the rest. It is shared evenly at x = 0 and goes wholly to
// one leg from 0.08 out. The function keeps a reference to the Joints, which must outlive it.
WeightFn SkirtWeights(const Joints& j, float hemY) {
    const float top = j.Hip[0].y;
    return [&j, top, hemY](Vector3 p) {
        // The floor of 0.01 avoids dividing by zero when the hem is level with the hips or above
        // them.
        float down = std::clamp((top - p.y) / std::max(top - hemY, 0.01f), 0.0f, 1.0f);
        float legs = 0.45f * down * down;
        float left = std::clamp(0.5f - p.x / 0.16f, 0.0f, 1.0f);
        BoneWeight w{{j.Hips, j.UpperLeg[0], j.UpperLeg[1], 0},
                     {1 - legs, legs * left, legs * (1 - left), 0}};
        return w;
    };
}

WeightFn HeadWeights(const Joints& j) {
    return Chain(j.Rig, {j.Neck, j.Head}, j.Chest, 0.05f);
}

MeshBuilder::Sweep Between(Vector3 from, Vector3 to, std::vector<Ring> rings, int segments, int slot) {
    MeshBuilder::Sweep s;
    s.From = from;
    s.To = to;
    s.Rings = std::move(rings);
    s.Segments = segments;
    s.Slot = slot;
    return s;
}

// Turns a profile of heights into rings placed as shares of the way from bottomY to the top. The
// caller's sweep must span exactly that range, or the rings land at the wrong heights. Inflate
// widens each level, but not the point that closes the top.
std::vector<Ring> TorsoRings(const Joints& j, const BodyShape& b, float bottomY, float inflate,
                             bool closeTop) {
    // One shoulder is enough, as the torso is symmetric and the right joint's positive x serves as
    // the half width.
    const Vector3 s = j.Shoulder[1];
    const float bust = b.Female ? 0.012f : 0.0f;
    struct Level {
        float y, x, z, front;
    };
    // Levels must stay in rising order, since the cut below looks for the one neighbouring pair
    // that straddles bottomY.
    std::vector<Level> profile = {
        {j.Hip[1].y - 0.12f, b.HipX, b.HipZ, 0},
        {j.Hip[1].y + 0.02f, b.HipX * 0.97f, b.HipZ, 0},
        {j.WaistY, b.WaistX, b.WaistZ, 0},
        {s.y - 0.13f, b.ChestX, b.ChestZ, bust},
        {s.y - 0.01f, s.x + b.ShoulderWidth, b.ChestZ * 0.94f, bust * 0.5f},
        {s.y + 0.04f, (s.x + b.ShoulderWidth) * 0.72f, b.ChestZ * 0.74f, 0},
        {s.y + 0.06f, 0.075f, 0.066f, 0},
    };
    const float top = profile.back().y + (closeTop ? 0.01f : 0.0f);
    std::vector<Ring> rings;
    auto add = [&](Level l) {
        rings.push_back({(l.y - bottomY) / (top - bottomY), l.x + inflate, l.z + inflate, {0, l.front}});
    };
    for (size_t k = 0; k < profile.size(); ++k) {
        if (profile[k].y < bottomY) {
            // A ring is interpolated exactly at the cut. For Torso the cut is 0.1 up the 0.14
            // between the first two levels, so t is about 0.71. A level lying right on bottomY is
            // added as it is, with no second ring.
            if (k + 1 < profile.size() && profile[k + 1].y > bottomY) {
                const Level &a = profile[k], &c = profile[k + 1];
                float t = (bottomY - a.y) / (c.y - a.y);
                add({bottomY, a.x + (c.x - a.x) * t, a.z + (c.z - a.z) * t,
                     a.front + (c.front - a.front) * t});
            }
            continue;
        }
        add(profile[k]);
    }
    if (closeTop) rings.push_back({1, 0, 0});
    return rings;
}

engine::MeshFileData Torso(const Joints& j, const BodyShape& b, const std::string& name) {
    // Without a shirt the body wears a plain white vest.
    MeshBuilder m(j.Rig, name, 2);
    // The top has to equal the one TorsoRings works out when closed: 0.06 for the last level plus
    // 0.01 for the closing point.
    const float bottom = j.Hip[1].y - 0.02f, top = j.Shoulder[1].y + 0.07f;
    auto s = Between({0, bottom, 0}, {0, top, 0}, TorsoRings(j, b, bottom, 0, true), 10, PaintSlot);
    m.Swept(s, TorsoWeights(j), Solid(colours::White));
    return m.Done();
}

engine::MeshFileData Arms(const Joints& j, const BodyShape& b, const std::string& name) {
    MeshBuilder m(j.Rig, name, 2);
    for (int i = 0; i < 2; ++i) {
        // From a round shoulder under the vest's edge down to the wrist, in one tube.
        const Vector3 top = j.Shoulder[i] + Vector3(0, 0.035f, 0), w = j.Wrist[i];
        // Shares are taken from heights alone, which matches shares along the straight line to the
        // wrist. This needs the wrist to be clearly below the shoulder; level arms would bring the
        // length near zero.
        const float len = top.y - w.y, cap = b.ShoulderCap;
        const float elbowT = (top.y - j.Elbow[i].y) / len, shoulderT = 0.035f / len;
        // The first ring has no radius and closes the shoulder to a point.
        std::vector<Ring> rings = {{0, 0, 0},
                                   {shoulderT * 0.45f, cap * 0.72f, cap * 0.68f},
                                   {shoulderT, cap * 0.96f, cap * 0.9f},
                                   {shoulderT + (elbowT - shoulderT) * 0.35f, b.UpperArm * 1.04f, b.UpperArm},
                                   {elbowT, b.LowerArm * 1.05f, b.LowerArm * 1.05f},
                                   {1, b.LowerArm * 0.82f, b.LowerArm * 0.82f}};
        m.Swept(Between(top, w, rings, 8, SkinSlot), ArmWeights(j), Solid(colours::Skin));
    }
    return m.Done();
}

engine::MeshFileData Hands(const Joints& j, const BodyShape& b, const std::string& name) {
    MeshBuilder m(j.Rig, name, 2);
    for (int i = 0; i < 2; ++i) {
        // The left hand is at negative x, so its thumb moves towards positive x to point at the
        // body.
        const float inward = i == 0 ? 1.0f : -1.0f;
        WeightFn w = [bone = j.Hand[i]](Vector3) { return One(bone); };
        // A mitten: the palm and fingers in one round lump, the thumb forward of it.
        const Vector3 palm = j.Wrist[i] + Vector3(0, -b.Hand * 0.95f, 0.005f);
        m.Ellipsoid(palm, {b.Hand * 0.78f, b.Hand * 1.08f, b.Hand}, 7, 4, SkinSlot, w, Solid(colours::Skin));
        m.Ellipsoid(palm + Vector3(inward * b.Hand * 0.25f, b.Hand * 0.2f, b.Hand * 0.78f),
                    {b.Hand * 0.32f, b.Hand * 0.42f, b.Hand * 0.36f}, 5, 2, SkinSlot, w,
                    Solid(colours::Skin));
    }
    return m.Done();
}

// The bare body's shorts, a pale blue that neither the vest nor the skin tones merge with.
constexpr Color32 Shorts{168, 218, 220, 255};

engine::MeshFileData Legs(const Joints& j, const BodyShape& b, const std::string& name) {
    // The pelvis and the tops of the thighs wear plain shorts when no trousers are on.
    MeshBuilder m(j.Rig, name, 2);
    const float shortsY = j.Hip[1].y - 0.2f;
    // The pelvis closes to a point 0.13 below the hips, above the shorts' edge at 0.2, so its
    // bottom stays between the painted thighs.
    const float pelvisBottom = j.Hip[1].y - 0.13f, pelvisTop = j.WaistY + 0.02f;
    auto pelvis = Between({0, pelvisBottom, 0}, {0, pelvisTop, 0},
                          {{0, 0, 0},
                           {0.22f, b.HipX * 0.75f, b.HipZ * 0.8f},
                           {0.55f, b.HipX, b.HipZ},
                           {1, b.WaistX * 0.98f, b.WaistZ * 0.98f}},
                          10, PaintSlot);
    m.Swept(pelvis, LegWeights(j),
            [waist = pelvisTop - 0.03f](Vector3 c) { return c.y > waist ? colours::Navy : Shorts; });
    for (int i = 0; i < 2; ++i) {
        const Vector3 top = j.Hip[i] + Vector3(0, 0.03f, 0), bottom = j.Ankle[i] + Vector3(0, 0.02f, 0);
        const float len = top.y - bottom.y, kneeT = (top.y - j.Knee[i].y) / len;
        std::vector<Ring> rings = {{0, b.Thigh, b.Thigh},
                                   {(top.y - shortsY) / len, b.Thigh * 0.96f, b.Thigh * 0.96f},
                                   {kneeT, b.Shin * 1.08f, b.Shin * 1.1f},
                                   {kneeT + (1 - kneeT) * 0.35f, b.Shin, b.Shin * 1.08f, {0, -0.006f}},
                                   {1, b.Shin * 0.78f, b.Shin * 0.8f}};
        auto leg = Between(top, bottom, rings, 8, SkinSlot);
        // The slot and the colour use the same height test and must change together, or shorts
        // colour would land in the skin slot.
        leg.SlotOf = [shortsY](Vector3 c) { return c.y > shortsY ? PaintSlot : SkinSlot; };
        m.Swept(leg, LegWeights(j), [shortsY](Vector3 c) { return c.y > shortsY ? Shorts : colours::Skin; });
    }
    return m.Done();
}

engine::MeshFileData Feet(const Joints& j, const BodyShape& b, const std::string& name) {
    MeshBuilder m(j.Rig, name, 2);
    for (int i = 0; i < 2; ++i) {
        WeightFn w = [bone = j.Foot[i]](Vector3) { return One(bone); };
        const float size = b.Female ? 0.92f : 1.0f;
        const Vector3 a = j.Ankle[i];
        // The centre's height equals the vertical radius, both scaled by size, so the sole rests
        // at y = 0 for either shape: 0.05 - 0.05, or 0.046 - 0.046.
        m.Ellipsoid({a.x, 0.05f * size, a.z + 0.035f}, Vector3(0.062f, 0.05f, 0.11f) * size, 8, 4, SkinSlot,
                    w, Solid(colours::Skin));
    }
    return m.Done();
}

}  // namespace tipsy::characters
