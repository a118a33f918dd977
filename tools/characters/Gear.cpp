// Shoes, hats and accessories: the garments made of a few round solids each.
#include <cmath>

#include "engine/core/Mathf.h"
#include "tools/characters/Garments.h"

namespace tipsy::characters {

namespace {

// Ties a whole solid rigidly to one bone. Hard things like hats and soles keep their shape this
// way, since no vertex is shared between bones.
WeightFn Fixed(int bone) {
    return [bone](Vector3) { return One(bone); };
}

}  // namespace

// Works through the feet one at a time: a sole, then either straps or a rounded upper, and for
// boots a shaft. Heights are absolute, with the sole starting at y = 0, so the rest pose must
// stand on that level.
Garment Shoes(const Joints& j, const BodyShape& b, std::string name, Look look, ShoeKind kind) {
    Garment g{name, ClothesPart::Shoes, {"Feet"}, {}};
    // Straps leave most of the foot in view, so sandals must not hide it.
    if (kind == ShoeKind::Sandals) g.HideParts.clear();
    MeshBuilder m(j.Rig, name, 1);
    // Chunky: a good deal bigger than the bare foot inside.
    const float size = b.Female ? 1.08f : 1.18f;
    for (int i = 0; i < 2; ++i) {
        WeightFn w = Fixed(j.Foot[i]);
        const Vector3 a = j.Ankle[i];
        // The middle of the sole, not its tip: it lies a little ahead of the ankle because a foot
        // reaches further forwards than back. At size 1.08 the sole runs from about 0.097 behind
        // the ankle to 0.184 in front of it.
        const Vector3 toe(a.x, 0, a.z + 0.04f * size);
        const float soleX = 0.074f * size, soleZ = 0.13f * size;
        // A chunky sole in the trim colour under every kind of shoe.
        float soleTop = kind == ShoeKind::Flippers ? 0.02f : 0.028f;
        std::vector<Ring> sole = {{0, soleX, soleZ}, {1, soleX, soleZ}};
        auto soleSweep = Between(toe, toe + Vector3(0, soleTop, 0), sole, 10, 0);
        // Replaces the ordinary sole before anything is drawn, so only one sole ends up in the
        // mesh. The flipper is 1.35 times as wide and 1.8 times as long, and its centre moves 0.08
        // forwards so that most of the extra length lies ahead of the toes.
        if (kind == ShoeKind::Flippers) {
            soleSweep = Between(toe + Vector3(0, 0, 0.08f), toe + Vector3(0, soleTop, 0.08f),
                                {{0, soleX * 1.35f, soleZ * 1.8f}, {1, soleX * 1.35f, soleZ * 1.8f}}, 12, 0);
        }
        m.Swept(soleSweep, w, Solid(look.Trim));
        if (kind == ShoeKind::Sandals) {
            // Two straps, one across the front of the foot and one near the ankle. Each rises from
            // one edge of the sole to 0.075 over the foot and returns to the other edge.
            for (float z : {0.07f, -0.01f})
                m.Tube({{a.x - 0.058f * size, soleTop, a.z + z},
                        {a.x, 0.075f, a.z + z},
                        {a.x + 0.058f * size, soleTop, a.z + z}},
                       0.014f, 3, 0, w, look.Main);
            // Sandals have no upper; go on to the other foot.
            continue;
        }
        const float height = kind == ShoeKind::Flats ? 0.048f : 0.062f;
        const Vector3 centre(a.x, soleTop + height * 0.55f, a.z + 0.04f * size);
        ColourFn upper = Patterned(look);
        if (kind == ShoeKind::Sneakers) {
            // A white toe cap and laces over the instep.
            upper = [main = look.Main, toeZ = a.z + 0.1f * size](Vector3 p) {
                return p.z > toeZ ? colours::White : main;
            };
        }
        m.Ellipsoid(centre, Vector3(0.07f, height, 0.123f) * size, 8, 4, 0, w, upper);
        if (kind == ShoeKind::Sneakers)
            m.Tube({{a.x - 0.035f, centre.y + height * size * 0.8f, a.z + 0.07f * size},
                    {a.x + 0.035f, centre.y + height * size * 0.8f, a.z + 0.07f * size}},
                   0.013f, 4, 0, w, colours::White);
        if (kind == ShoeKind::Boots) {
            // The shaft crosses the ankle, so it can't be fixed to the foot like the rest: it
            // blends from the lower leg to the foot around the joint and bends with it.
            WeightFn shaft = Chain(j.Rig, {j.LowerLeg[i], j.Foot[i]}, -1, 0.05f);
            // The shaft starts inside the upper and is at least 0.03 wider than the shin, which
            // stays drawn underneath because boots hide only the feet.
            m.Swept(
                Between({a.x, 0.05f, a.z}, {a.x, 0.27f, a.z},
                        {{0, b.Shin + 0.03f, b.Shin + 0.035f}, {1, b.Shin + 0.034f, b.Shin + 0.036f}}, 10, 0),
                shaft, [top = 0.24f, look](Vector3 p) { return p.y > top ? look.Trim : look.Main; });
        }
    }
    g.Mesh = m.Done();
    return g;
}

// Every hat follows the head bone rigidly and hides nothing, so its shapes must clear the head by
// themselves. Sizes derive from the head's radii, which lets one kind fit both bodies.
Garment Hat(const Joints& j, const BodyShape& b, std::string name, Look look, HatKind kind) {
    Garment g{name, ClothesPart::Hat, {}, {}};
    MeshBuilder m(j.Rig, name, 1);
    WeightFn w = Fixed(j.Head);
    const Vector3 c = j.HeadCentre(b), r = b.HeadRadii;
    // The head's top plus 0.03 of clearance; the kinds place their tops and ornaments relative to
    // it.
    const float crown = c.y + r.y + 0.03f;
    // A quarter ellipse turned about the vertical: the height follows the sine and the radius the
    // cosine, so the wall starts upright and rounds off at the top. Ring 3 of 5, at 54 degrees, is
    // 0.81 of the way up with 0.59 of the full radius. The last radius is zero up to rounding,
    // which Swept closes as a point.
    auto dome = [&](float bottom, float grow, ColourFn colour) {
        std::vector<Ring> up;
        for (int k = 0; k <= 5; ++k) {
            float a = engine::Mathf::PI * 0.5f * static_cast<float>(k) / 5;
            up.push_back({std::sin(a), (r.x + grow) * std::cos(a), (r.z + grow) * std::cos(a)});
        }
        m.Swept(Between({0, bottom, c.z}, {0, crown + grow * 0.5f, c.z}, up, 10, 0), w, colour);
    };
    // A short upright cylinder, used for brims and for the rolled edge of the beanie. The centre
    // given is the middle of its underside, and it grows upwards by thick.
    auto disc = [&](Vector3 centre, float rx, float rz, float thick, Color32 colour, int segments) {
        m.Swept(Between(centre, centre + Vector3(0, thick, 0), {{0, rx, rz}, {1, rx, rz}}, segments, 0), w,
                Solid(colour));
    };
    switch (kind) {
        case HatKind::Cap:
            dome(c.y + 0.07f, 0.03f, Solid(look.Main));
            m.Ellipsoid(c + Vector3(0, 0.085f, r.z + 0.04f), {0.12f, 0.014f, 0.1f}, 10, 3, 0, w,
                        Solid(look.Trim));
            m.Ellipsoid({0, crown + 0.02f, c.z}, {0.022f, 0.014f, 0.022f}, 6, 3, 0, w, Solid(look.Trim));
            break;
        case HatKind::Beanie:
            dome(c.y + 0.06f, 0.032f, Patterned(look));
            disc({0, c.y + 0.04f, c.z}, r.x + 0.045f, r.z + 0.045f, 0.05f, look.Trim, 12);
            m.Ellipsoid({0, crown + 0.05f, c.z}, {0.05f, 0.045f, 0.05f}, 8, 4, 0, w, Solid(look.Trim));
            break;
        case HatKind::StrawHat:
            // The brim and the crown of the hat start at the same height, so the wide disc always
            // meets the foot of the crown.
            disc({0, c.y + 0.09f, c.z}, r.x + 0.17f, r.z + 0.17f, 0.018f, look.Main, 16);
            m.Swept(Between({0, c.y + 0.09f, c.z}, {0, crown + 0.04f, c.z},
                            {{0, r.x + 0.02f, r.z + 0.02f},
                             {0.7f, r.x - 0.01f, r.z - 0.01f},
                             {1, r.x - 0.03f, r.z - 0.03f}},
                            12, 0),
                    w, [band = c.y + 0.15f, look](Vector3 p) { return p.y < band ? look.Trim : look.Main; });
            break;
        case HatKind::PartyHat: {
            // The base sits 0.02 below the top of the head, so the cone doesn't hover. The tip is
            // 0.04 to the side over a rise of 0.26, a jaunty tilt of about nine degrees.
            const Vector3 base(0.02f, crown - 0.05f, c.z), tip = base + Vector3(0.04f, 0.26f, -0.01f);
            m.Swept(Between(base, tip, {{0, 0.1f, 0.1f}, {1, 0, 0}}, 10, 0), w, Patterned(look));
            m.Ellipsoid(tip, {0.03f, 0.03f, 0.03f}, 6, 3, 0, w, Solid(colours::White));
            break;
        }
        case HatKind::TopHat:
            disc({0, c.y + 0.12f, c.z}, r.x + 0.07f, r.z + 0.07f, 0.018f, look.Main, 14);
            m.Swept(Between({0, c.y + 0.12f, c.z}, {0, crown + 0.2f, c.z},
                            {{0, r.x - 0.03f, r.z - 0.03f}, {1, r.x - 0.01f, r.z - 0.01f}}, 12, 0),
                    w, [band = c.y + 0.17f, look](Vector3 p) { return p.y < band ? look.Trim : look.Main; });
            break;
        case HatKind::Beret:
            m.Ellipsoid(c + Vector3(0.03f, r.y - 0.035f, -0.01f), {r.x + 0.045f, 0.065f, r.z + 0.045f}, 12, 4,
                        0, w, Solid(look.Main));
            m.Ellipsoid(c + Vector3(0.03f, r.y + 0.035f, -0.01f), {0.015f, 0.025f, 0.015f}, 5, 2, 0, w,
                        Solid(look.Trim));
            break;
        case HatKind::Bow: {
            // The knot sits off to one side of the head's top. Both loops start there with a small
            // radius and widen outwards, so the ball drawn last hides where they meet.
            const Vector3 knot = c + Vector3(0.09f, r.y + 0.01f, -0.02f);
            for (float side : {-1.0f, 1.0f})
                m.Swept(Between(knot, knot + Vector3(side * 0.11f, 0.02f, 0),
                                {{0, 0.02f, 0.02f}, {1, 0.06f, 0.05f}}, 8, 0),
                        w, Solid(look.Main));
            m.Ellipsoid(knot, {0.028f, 0.028f, 0.028f}, 6, 3, 0, w, Solid(look.Trim));
            break;
        }
    }
    g.Mesh = m.Done();
    return g;
}

// Nothing is hidden under an accessory. Sunglasses and headphones follow the head; everything else
// follows the chest, so it doesn't turn when the head does.
Garment Accessory(const Joints& j, const BodyShape& b, std::string name, Look look, AccessoryKind kind) {
    Garment g{name, ClothesPart::Accessory, {}, {}};
    MeshBuilder m(j.Rig, name, 1);
    WeightFn head = Fixed(j.Head), chest = Fixed(j.Chest);
    // Only the right shoulder is read, and only its height is used, so it serves for both sides.
    const Vector3 c = j.HeadCentre(b), r = b.HeadRadii, s = j.Shoulder[1];
    const float neckY = s.y + 0.045f;
    switch (kind) {
        case AccessoryKind::Sunglasses: {
            // The lenses keep the fixed dark eye colour in every preset; the look's main colour
            // goes to the bridge and the side arms.
            for (float side : {-1.0f, 1.0f})
                m.Ellipsoid(OnSkull(j, b, side * 0.34f, 0.02f, 0.012f), {0.058f, 0.045f, 0.02f}, 8, 3, 0,
                            head, Solid(colours::Eye));
            m.Tube({OnSkull(j, b, -0.12f, 0.06f, 0.02f), OnSkull(j, b, 0, 0.08f, 0.025f),
                    OnSkull(j, b, 0.12f, 0.06f, 0.02f)},
                   0.011f, 4, 0, head, look.Main);
            for (float side : {-1.0f, 1.0f})
                m.Tube(
                    {OnSkull(j, b, side * 0.62f, 0.05f, 0.012f), OnSkull(j, b, side * 1.45f, 0.04f, 0.01f)},
                    0.01f, 4, 0, head, look.Main);
            break;
        }
        case AccessoryKind::BowTie: {
            const Vector3 knot(0, s.y + 0.025f, b.ChestZ + 0.045f);
            for (float side : {-1.0f, 1.0f})
                m.Swept(Between(knot, knot + Vector3(side * 0.08f, 0, 0),
                                {{0, 0.015f, 0.015f}, {1, 0.045f, 0.02f}}, 6, 0),
                        chest, Solid(look.Main));
            m.Ellipsoid(knot, {0.02f, 0.02f, 0.018f}, 6, 3, 0, chest, Solid(look.Trim));
            break;
        }
        case AccessoryKind::Backpack: {
            // The pack's half depth is 0.075 and its centre lies 0.08 behind the chest radius, so
            // its front face just meets the back.
            const Vector3 pack(0, s.y - 0.18f, -(b.ChestZ + 0.08f));
            // The flap is the upper faces of the capsule. The sweep is 0.27 high from 0.14 below
            // the centre, so the faces between T 0.75 and 0.93 centre about 0.086 above it, over
            // the 0.06 limit, and take the trim, while the long middle faces centre near the
            // pack's own centre and keep the main colour.
            m.Swept(Between(pack - Vector3(0, 0.14f, 0), pack + Vector3(0, 0.13f, 0),
                            Capsule(0.13f, 0.075f, 2, 0.25f), 10, 0),
                    chest,
                    [flap = pack.y + 0.06f, look](Vector3 p) { return p.y > flap ? look.Trim : look.Main; });
            m.Ellipsoid(pack + Vector3(0, -0.05f, -0.075f), {0.08f, 0.05f, 0.03f}, 8, 3, 0, chest,
                        Solid(look.Trim));
            for (float side : {-1.0f, 1.0f}) {
                const float x = side * 0.1f;
                // Each strap runs from the lower back over the shoulder and down the front of the
                // chest, so the order of the points matters.
                m.Tube({{x, s.y - 0.25f, -(b.ChestZ + 0.01f)},
                        {x, s.y + 0.04f, -0.05f},
                        {x, s.y + 0.03f, 0.06f},
                        {x, s.y - 0.2f, b.ChestZ + 0.025f}},
                       0.016f, 4, 0, chest, look.Trim);
            }
            break;
        }
        case AccessoryKind::Scarf: {
            std::vector<Vector3> ring;
            // Thirteen points for twelve steps: the last falls on the first again and closes the
            // loop. Ending at k < 12 would leave a gap.
            for (int k = 0; k <= 12; ++k) {
                float a = 2 * engine::Mathf::PI * static_cast<float>(k) / 12;
                ring.push_back({std::sin(a) * 0.11f, neckY + 0.01f, std::cos(a) * 0.1f});
            }
            m.Tube(ring, 0.05f, 6, 0, chest, look.Main);
            m.Tube({{0.05f, neckY - 0.01f, b.ChestZ * 0.8f + 0.05f}, {0.07f, neckY - 0.2f, b.ChestZ + 0.04f}},
                   0.035f, 6, 0, chest, look.Trim);
            break;
        }
        case AccessoryKind::Necklace: {
            for (int k = 0; k < 9; ++k) {
                // The angle runs from -90 to +90 degrees, the front half only. Bead 0 is at x =
                // -0.125 beside the neck, 0.03 below neckY; bead 4 is at the middle, 0.09 below it
                // and furthest forwards. With nine beads in turn, both ends and the middle have
                // the main colour.
                float a = engine::Mathf::PI * (0.5f + static_cast<float>(k) / 8.0f) - engine::Mathf::PI;
                // Over the neckline of any shirt or dress, hanging lowest at the front.
                Vector3 at(std::sin(a) * 0.125f, neckY - 0.03f - 0.06f * std::cos(a),
                           std::cos(a) * (b.ChestZ + 0.05f));
                m.Ellipsoid(at, {0.022f, 0.022f, 0.022f}, 5, 2, 0, chest,
                            Solid(k % 2 ? look.Trim : look.Main));
            }
            break;
        }
        case AccessoryKind::Headphones: {
            std::vector<Vector3> band;
            for (int k = 0; k <= 8; ++k) {
                // Half a turn from the left side over the top to the right: k = 4 is straight
                // above the head, 0.04 clear of it.
                float a = engine::Mathf::PI * static_cast<float>(k) / 8;
                band.push_back(c +
                               Vector3(-std::cos(a) * (r.x + 0.035f), std::sin(a) * (r.y + 0.04f), -0.01f));
            }
            m.Tube(band, 0.018f, 5, 0, head, look.Main);
            for (float side : {-1.0f, 1.0f})
                m.Ellipsoid(c + Vector3(side * (r.x + 0.03f), -0.01f, -0.01f), {0.035f, 0.06f, 0.06f}, 8, 4,
                            0, head, Solid(look.Trim));
            break;
        }
    }
    g.Mesh = m.Done();
    return g;
}

}  // namespace tipsy::characters
