/*
 * Builds a character's head as one mesh with a skin slot and a paint slot. Head creates the
 * builder, then adds the neck, the skull, the face, the hair cap unless the style is bald, and
 * last the style's extra solid. The eyes, brows, mouth and hair cap are placed through OnSkull,
 * which maps two angles to a point over the skull's ellipsoid, so they follow BodyShape's
 * HeadRadii. The neck takes its weights from HeadWeights, while the rest hangs on the head bone
 * alone. The lists at the end supply the HeadStyle values that steer this.
 */
#include "tools/characters/Heads.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace tipsy::characters {

namespace {

using Extra = HeadStyle::Extra;
constexpr float HalfPi = engine::Mathf::PI * 0.5f;

// Fields without a parameter here keep their HeadStyle defaults, such as Thickness 0.022 and Brows
// on; the lists below change them on heads.back() right after the push.
HeadStyle Style(std::string name, Color32 hair, float fringe, float side, float back, Extra extra) {
    HeadStyle s;
    s.Name = std::move(name);
    s.Hair = hair;
    s.Fringe = fringe, s.Side = side, s.Back = back;
    s.Shape = extra;
    return s;
}

constexpr Color32 DarkBrown{78, 52, 36, 255};
constexpr Color32 Chestnut{140, 82, 45, 255};
constexpr Color32 Blonde{240, 200, 105, 255};
constexpr Color32 Black{43, 43, 48, 255};
constexpr Color32 Ginger{200, 85, 61, 255};
constexpr Color32 Grey{190, 192, 198, 255};

// How high the hair comes down at a turn round the head: the fringe at the face, the sides over the ears,
// the back at the nape, blended so the edge runs smoothly.
float HairEdge(const HeadStyle& s, float turn) {
    float f = std::cos(turn);
    // Cubing the cosine keeps the fringe narrow. With Side 0.12 and Fringe 0.62, a turn of 60
    // degrees gives 0.5 cubed = 0.125, so the edge is already down at 0.1825. Each term is zero on
    // the other's half, so at 90 degrees only Side is left.
    float front = f > 0 ? std::pow(f, 3.0f) : 0.0f, back = f < 0 ? -f : 0.0f;
    return s.Side + (s.Fringe - s.Side) * front + (s.Back - s.Side) * back;
}

float HairOut(const HeadStyle& s, float turn, float height) {
    // Curls vary between 0.55 and 1.45 times Thickness, so the hair never dips into the skull. The
    // factor on turn has to stay a whole number, or the lumps would not meet where the circle
    // closes.
    if (s.Shape != Extra::Curls) return s.Thickness;
    // Lumps all over, which flat shading turns into curls.
    return s.Thickness * (1.0f + 0.45f * std::sin(5 * turn) * std::sin(4 * height + 1));
}

void HairCap(MeshBuilder& m, const Joints& j, const BodyShape& b, const HeadStyle& s, const WeightFn& w) {
    const int columns = 12, rows = 4;
    // At the crown the cosine of the height is practically zero, so one vertex serves every column
    // whatever its turn. The weight function gets an empty position throughout this method, which
    // works only because Head passes one that ignores it.
    const int top = m.Vertex(OnSkull(j, b, 0, HalfPi, s.Thickness), w({}));
    std::vector<std::vector<int>> grid(columns);
    std::vector<float> edge(columns);
    for (int c = 0; c < columns; ++c) {
        float turn = 2 * engine::Mathf::PI * static_cast<float>(c) / columns;
        edge[c] = HairEdge(s, turn);
        for (int r = 1; r <= rows; ++r) {
            // Spreads the rows evenly from the crown to this column's own edge. For an edge at
            // 0.62 they lie at about 1.33, 1.10, 0.86 and 0.62.
            float h = HalfPi + (edge[c] - HalfPi) * static_cast<float>(r) / rows;
            grid[c].push_back(m.Vertex(OnSkull(j, b, turn, h, HairOut(s, turn, h)), w({})));
        }
        // The edge turns in to meet the skin, so the hair reads as one solid lump.
        grid[c].push_back(m.Vertex(OnSkull(j, b, turn, edge[c] + 0.02f, 0.001f), w({})));
    }
    const Vector3 centre = j.HeadCentre(b);
    for (int c = 0; c < columns; ++c) {
        // The modulo joins the last column back to the first. Each column holds the four rows and
        // then the turned-in rim, five entries in all.
        const auto &a = grid[c], &n = grid[(c + 1) % columns];
        m.Triangle(PaintSlot, top, a[0], n[0], {0, 1, 0}, s.Hair);
        for (size_t r = 0; r + 1 < a.size(); ++r) {
            float turn = 2 * engine::Mathf::PI * (static_cast<float>(c) + 0.5f) / columns;
            // Only picks which way the faces are wound, so one direction halfway between the edge
            // and the crown is close enough for the whole column.
            Vector3 out = OnSkull(j, b, turn, edge[c] * 0.5f + HalfPi * 0.5f, 0) - centre;
            // The last strip is the rim under the hair. It faces down along the skull, not away
            // from its centre, so it needs its own direction.
            if (r + 2 == a.size())
                out = OnSkull(j, b, turn, edge[c] - 0.3f, 0) - OnSkull(j, b, turn, edge[c], 0);
            m.Triangle(PaintSlot, a[r], n[r], a[r + 1], out, s.Hair);
            m.Triangle(PaintSlot, n[r], n[r + 1], a[r + 1], out, s.Hair);
        }
    }
}

void Spikes(MeshBuilder& m, const Joints& j, const BodyShape& b, const HeadStyle& s, const WeightFn& w) {
    const Vector3 centre = j.HeadCentre(b);
    const float places[][2] = {{0, 1.45f},    {0.0f, 0.95f}, {1.2f, 1.05f},  {-1.2f, 1.05f}, {2.5f, 1.0f},
                               {-2.5f, 1.0f}, {0.6f, 0.75f}, {-0.6f, 0.75f}, {3.14f, 0.85f}};
    for (auto [turn, height] : places) {
        // Half the hair's thickness sinks the spike's base into the cap, so no gap shows beneath
        // it.
        Vector3 base = OnSkull(j, b, turn, height, s.Thickness * 0.5f);
        // The lift makes low spikes point up as well as out. It is shorter than the unit vector it
        // is added to, so the sum can't be zero and can be normalized again.
        Vector3 dir = (base - centre).normalized() + Vector3(0, 0.6f, 0);
        auto sweep =
            Between(base, base + dir.normalized() * 0.1f, {{0, 0.045f, 0.045f}, {1, 0, 0}}, 5, PaintSlot);
        m.Swept(sweep, w, Solid(s.Hair));
    }
}

void Extras(MeshBuilder& m, const Joints& j, const BodyShape& b, const HeadStyle& s, const WeightFn& w) {
    const Vector3 c = j.HeadCentre(b), r = b.HeadRadii;
    auto blob = [&](Vector3 at, Vector3 radii, Color32 colour) {
        m.Ellipsoid(at, radii, 7, 3, PaintSlot, w, Solid(colour));
    };
    switch (s.Shape) {
        case Extra::Spikes:
            Spikes(m, j, b, s, w);
            break;
        case Extra::Quiff:
            // The centre lies just inside the skull's ellipsoid (0.82 squared plus 0.5 squared is
            // about 0.92), so the lump grows out of the head instead of floating over it.
            blob(c + Vector3(0, r.y * 0.82f, r.z * 0.5f), {0.12f, 0.075f, 0.1f}, s.Hair);
            break;
        case Extra::Ponytail:
            blob(c + Vector3(0, -0.03f, -(r.z + 0.08f)), {0.06f, 0.13f, 0.06f}, s.Hair);
            // The tie runs from 0.025 short of the skull's rear radius to 0.065 past it, bridging
            // the gap to the tail, whose front stops 0.02 behind that radius.
            blob(c + Vector3(0, 0.08f, -(r.z + 0.02f)), {0.045f, 0.035f, 0.045f}, s.Accent);
            break;
        case Extra::Bun:
            blob(c + Vector3(0, r.y + 0.035f, -0.05f), {0.085f, 0.075f, 0.085f}, s.Hair);
            break;
        case Extra::Pigtails:
            for (float x : {-1.0f, 1.0f}) {
                blob(c + Vector3(x * (r.x + 0.05f), -0.07f, -0.05f), {0.055f, 0.11f, 0.055f}, s.Hair);
                blob(c + Vector3(x * (r.x + 0.03f), 0.03f, -0.05f), {0.035f, 0.03f, 0.035f}, s.Accent);
            }
            break;
        case Extra::Long:
            blob(c + Vector3(0, -0.17f, -0.075f), {r.x * 1.0f, 0.21f, 0.11f}, s.Hair);
            break;
        // None adds nothing, and Curls are already shaped by HairOut.
        default:
            break;
    }
}

void Face(MeshBuilder& m, const Joints& j, const BodyShape& b, const HeadStyle& s, const WeightFn& w) {
    auto blob = [&](int slot, Vector3 at, Vector3 radii, Color32 colour, int segments = 6) {
        m.Ellipsoid(at, radii, segments, segments > 6 ? 3 : 2, slot, w, Solid(colour));
    };
    const float eyeTurn = 0.34f, eyeHeight = 0.02f;
    for (float side : {-1.0f, 1.0f}) {
        // Sunk into the skull so only a rounded oval stands out, whichever way the surface faces.
        blob(PaintSlot, OnSkull(j, b, side * eyeTurn, eyeHeight, -0.016f), {0.027f, 0.04f, 0.03f},
             colours::Eye, 8);
        // The 0.05 is not multiplied by side, so both shines sit on the same side of their eyes,
        // as from one light.
        blob(PaintSlot, OnSkull(j, b, side * eyeTurn + 0.05f, eyeHeight + 0.07f, 0.01f),
             {0.009f, 0.011f, 0.007f}, colours::White, 4);
        blob(PaintSlot, OnSkull(j, b, side * 0.64f, -0.22f, -0.024f), {0.036f, 0.03f, 0.034f},
             colours::Cheek);
        // Ears, half under the skull's sides.
        blob(SkinSlot, j.HeadCentre(b) + Vector3(side * (b.HeadRadii.x - 0.01f), -0.02f, -0.01f),
             {0.03f, 0.045f, 0.034f}, colours::Skin);
        if (s.Brows)
            // Raised at the inner ends: brows that slope down to the nose read as a frown.
            m.Tube({OnSkull(j, b, side * 0.18f, 0.25f, 0.006f), OnSkull(j, b, side * 0.32f, 0.265f, 0.008f),
                    OnSkull(j, b, side * 0.46f, 0.21f, 0.006f)},
                   0.011f, 3, PaintSlot, w, s.Hair);
        // Both offsets grow with side, so each lash starts above the outer part of its eye and
        // flicks outwards, its tip lifted further off the skull.
        if (s.Lashes)
            m.Tube({OnSkull(j, b, side * (eyeTurn + 0.07f), eyeHeight + 0.16f, 0.004f),
                    OnSkull(j, b, side * (eyeTurn + 0.17f), eyeHeight + 0.2f, 0.014f)},
                   0.008f, 3, PaintSlot, w, colours::Eye);
        if (s.Moustache)
            blob(PaintSlot, OnSkull(j, b, side * 0.13f, -0.2f, 0.004f), {0.055f, 0.024f, 0.03f}, s.Hair);
        if (s.Freckles)
            for (float t : {0.5f, 0.6f, 0.7f})
                blob(PaintSlot, OnSkull(j, b, side * t, -0.1f - (t - 0.5f) * 0.5f, -0.003f),
                     {0.007f, 0.007f, 0.006f}, Shade(s.Hair, 0.8f), 4);
    }
    // A round nose a shade rosier than the skin.
    blob(SkinSlot, OnSkull(j, b, 0, -0.12f, -0.004f), {0.03f, 0.027f, 0.03f}, Color32(255, 232, 226, 255));
    std::vector<Vector3> smile;
    for (int k = 0; k <= 4; ++k) {
        // Runs from -1 to 1 in steps of 0.5. The square lifts the corners to -0.26 while the
        // middle stays at -0.33, which makes the smile.
        float t = -1 + 0.5f * static_cast<float>(k);
        smile.push_back(OnSkull(j, b, t * 0.3f, -0.33f + 0.07f * t * t, 0.002f));
    }
    m.Tube(smile, 0.012f, 3, PaintSlot, w, colours::Mouth);
}

}  // namespace

// The offset is added to each radius before the angles scale it, so a negative one sinks the point
// into the skull. Turn 0 and height 0 give the centre plus r.z + out along z, the middle of the
// face.
Vector3 OnSkull(const Joints& j, const BodyShape& b, float turn, float height, float out) {
    const Vector3 r = b.HeadRadii;
    return j.HeadCentre(b) + Vector3(std::sin(turn) * std::cos(height) * (r.x + out),
                                     std::sin(height) * (r.y + out),
                                     std::cos(turn) * std::cos(height) * (r.z + out));
}

engine::MeshFileData Head(const Joints& j, const BodyShape& b, const HeadStyle& style,
                          const std::string& name) {
    MeshBuilder m(j.Rig, name, 2);
    WeightFn neckWeights = HeadWeights(j);
    // Copies the bone index, so the function does not depend on j staying alive.
    WeightFn head = [bone = j.Head](Vector3) { return One(bone); };
    const Vector3 c = j.HeadCentre(b);
    const float neckBottom = j.Shoulder[1].y - 0.02f;
    // The neck's ends are inside the skull and the shirt or vest: they need no caps.
    auto neck = Between({0, neckBottom, 0}, {0, c.y - b.HeadRadii.y * 0.6f, 0},
                        {{0, 0.074f, 0.068f}, {1, 0.078f, 0.072f}}, 8, SkinSlot);
    neck.Caps = false;
    m.Swept(neck, neckWeights, Solid(colours::Skin));
    m.Ellipsoid(c, b.HeadRadii, 12, 6, SkinSlot, head, Solid(colours::Skin));
    Face(m, j, b, style, head);
    // Bald skips only the cap. Extras still runs, so a bald style needs Extra::None to stay bare.
    if (!style.Bald) HairCap(m, j, b, style, head);
    Extras(m, j, b, style, head);
    return m.Done();
}

std::vector<HeadStyle> MaleHeads() {
    std::vector<HeadStyle> heads;
    heads.push_back(Style("Crop", DarkBrown, 0.62f, 0.12f, -0.3f, Extra::None));
    heads.push_back(Style("Spiky", Blonde, 0.7f, 0.15f, -0.25f, Extra::Spikes));
    heads.push_back(Style("Quiff", Black, 0.68f, 0.1f, -0.3f, Extra::Quiff));
    heads.push_back(Style("Curly", Chestnut, 0.5f, 0.0f, -0.35f, Extra::Curls));
    // Thicker than the default, as the lumps scale with it: here the hair stands 0.022 to 0.058
    // off the skull.
    heads.back().Thickness = 0.04f;
    heads.push_back(Style("Moustache", Ginger, 0.66f, 0.1f, -0.3f, Extra::None));
    heads.back().Moustache = true;
    heads.back().Freckles = true;
    return heads;
}

std::vector<HeadStyle> FemaleHeads() {
    std::vector<HeadStyle> heads;
    heads.push_back(Style("Bob", Chestnut, 0.35f, -0.55f, -0.6f, Extra::None));
    // The ears reach 0.02 past the skull's side radius, so at this thickness the low sides of the
    // bob lie over them.
    heads.back().Thickness = 0.032f;
    heads.push_back(Style("Ponytail", Blonde, 0.55f, 0.0f, -0.4f, Extra::Ponytail));
    heads.push_back(Style("Long", Black, 0.45f, -0.4f, -0.55f, Extra::Long));
    heads.back().Accent = colours::Yellow;
    heads.push_back(Style("Bun", Ginger, 0.6f, 0.05f, -0.35f, Extra::Bun));
    heads.back().Freckles = true;
    heads.push_back(Style("Pigtails", DarkBrown, 0.4f, -0.05f, -0.45f, Extra::Pigtails));
    heads.back().Accent = colours::Turquoise;
    // Runs after the last push, so a style added below this loop would go without lashes.
    for (HeadStyle& h : heads) h.Lashes = true;
    return heads;
}

std::vector<HeadStyle> PasserByHeads(bool female) {
    std::vector<HeadStyle> heads;
    if (female) {
        heads.push_back(Style("Grey Bun", Grey, 0.6f, 0.05f, -0.35f, Extra::Bun));
        heads.push_back(Style("Purple Bob", colours::Purple, 0.35f, -0.55f, -0.6f, Extra::None));
        heads.back().Thickness = 0.032f;
        heads.push_back(Style("Blue Ponytail", colours::Ocean, 0.55f, 0.0f, -0.4f, Extra::Ponytail));
        heads.back().Accent = colours::Yellow;
        for (HeadStyle& h : heads) h.Lashes = true;
    } else {
        // The three heights are never read, since a bald head gets no cap, but the grey still
        // colours the brows and the moustache.
        heads.push_back(Style("Bald", Grey, 0, 0, 0, Extra::None));
        heads.back().Bald = true;
        heads.back().Moustache = true;
        heads.push_back(Style("Teal Spiky", colours::Teal, 0.7f, 0.15f, -0.25f, Extra::Spikes));
        heads.push_back(Style("Black Curly", Black, 0.5f, 0.0f, -0.35f, Extra::Curls));
        heads.back().Thickness = 0.04f;
    }
    return heads;
}

}  // namespace tipsy::characters
