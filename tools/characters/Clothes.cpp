/*
 * Builds the clothes presets of either body as skinned meshes, sized from the rig's joint heights
 * and the body's radii. Wardrobe and PasserByClothes choose name, colours and cut, Dyed turns a
 * colour into a Look, and one builder per garment kind returns the finished Garment. Shirt and
 * Pants, built here, sweep rings along the trunk and limbs into a local MeshBuilder and take the
 * mesh from Done. A weight function is asked at each vertex and a colour function at face centres,
 * so one face has one colour. Nothing is kept between calls; only the order of the returned lists
 * matters.
 */
#include <cmath>

#include "tools/characters/Garments.h"

namespace tipsy::characters {

namespace c = colours;

// The returned text is a string literal, so callers must not free it.
const char* PartName(ClothesPart p) {
    switch (p) {
        case ClothesPart::Hat:
            return "Hat";
        case ClothesPart::TShirt:
            return "TShirt";
        case ClothesPart::Pants:
            return "Pants";
        case ClothesPart::Shoes:
            return "Shoes";
        case ClothesPart::Accessory:
            return "Accessory";
    }
    // Reached only by a value cast from outside the enum. Leaving out a default case lets
    // compilers warn when a new part is added without a name.
    return "";
}

// The returned function holds its own copy of the look, because it is called later, while a mesh
// is swept, when the caller's look may be gone.
ColourFn Patterned(const Look& l) {
    return [l](Vector3 p) {
        switch (l.Kind) {
            case Pattern::Stripes:
                // Bands 0.05 high, counted from the floor: a face centre at 0.12 gives band 2 and
                // the main colour, one at 0.07 gives band 1 and the trim. floor keeps the bands
                // even below zero, where plain truncation would merge the two around it; there -1
                // % 2 is -1, which is not 0, so the trim follows as expected.
                return static_cast<int>(std::floor(p.y / 0.05f)) % 2 == 0 ? l.Main : l.Trim;
            case Pattern::Dots: {
                // Scattered faces in the trim colour, the same on every run.
                long h = std::lround(p.x * 97) * 73856093L ^ std::lround(p.y * 97) * 19349663L ^
                         std::lround(p.z * 97) * 83492791L;
                // The position is rounded to steps of 1/97 and hashed; a face is a dot when the
                // three lowest bits are all zero, about one face in eight. Changing the ring or
                // segment counts moves the face centres and so scatters the dots differently.
                return (h & 7) == 0 ? l.Trim : l.Main;
            }
            default:
                return l.Main;
        }
    };
}

namespace {

// A colour with its trim a shade lighter (above 1) or darker (below 1).
Look Dyed(Color32 main, float trim, Pattern p = Pattern::Plain) {
    // The trim is always derived from the main colour, so a preset gives one colour and one
    // factor.
    return Look{main, Shade(main, trim), p};
}

// A garment's faces take the trim colour near its edges.
ColourFn Trimmed(const Look& l, std::function<bool(Vector3)> isTrim) {
    // Trim wins over the pattern: a striped or dotted garment keeps plain edges wherever isTrim
    // holds. Both functions and the trim colour are copied into the result, which may outlive the
    // look passed in.
    ColourFn body = Patterned(l);
    return [body, isTrim, trim = l.Trim](Vector3 p) { return isTrim(p) ? trim : body(p); };
}

// Adds one sleeve to a shirt under construction. It measures by height alone, so it relies on the
// arms hanging down in the rest pose, with the wrist below the shoulder.
void Sleeve(MeshBuilder& m, const Joints& j, const BodyShape& b, const Look& look, Sleeves sleeves, int i) {
    const Vector3 sh = j.Shoulder[i];
    // A round cap slightly larger than the body's own shoulder covers the top of the arm and hides
    // the open start of the sleeve tube.
    m.Ellipsoid(sh + Vector3(0, -0.03f, 0), Vector3(1.0f, 1.0f, 0.92f) * (b.ShoulderCap + 0.014f), 8, 3, 0,
                ArmWeights(j), Patterned(look));
    const Vector3 end =
        sleeves == Sleeves::Long ? j.Wrist[i] + Vector3(0, 0.015f, 0) : sh + Vector3(0, -0.17f, 0);
    // How far down the sleeve the elbow lies, for the ring that narrows to the lower arm. With the
    // shoulder at 1.40, elbow at 1.12 and wrist at 0.87, a long sleeve ends at 0.885, so elbowT is
    // 0.28 / 0.515, about 0.54. A short sleeve ends above that elbow (0.28 / 0.17 is over 1),
    // hence the clamp.
    const float len = sh.y - end.y, elbowT = std::min(1.0f, (sh.y - j.Elbow[i].y) / len);
    std::vector<Ring> rings = {{0, b.ShoulderCap + 0.008f, b.ShoulderCap + 0.004f}};
    if (sleeves == Sleeves::Long) {
        rings.push_back({elbowT * 0.6f, b.UpperArm + 0.02f, b.UpperArm + 0.02f});
        rings.push_back({elbowT, b.LowerArm + 0.02f, b.LowerArm + 0.02f});
        rings.push_back({1, b.LowerArm * 0.85f + 0.022f, b.LowerArm * 0.85f + 0.022f});
    } else {
        rings.push_back({1, b.UpperArm + 0.024f, b.UpperArm + 0.024f});
    }
    const float cuff = end.y + 0.03f;
    m.Swept(Between(sh + Vector3(0, -0.03f, 0), end, rings, 8, 0), ArmWeights(j),
            Trimmed(look, [cuff](Vector3 p) { return p.y < cuff; }));
}

}  // namespace

// A dress is a TShirt garment too. It hides the torso like any shirt but leaves the legs drawn, as
// they show below its hem.
Garment Shirt(const Joints& j, const BodyShape& b, std::string name, Look look, Sleeves sleeves, Hem hem) {
    Garment g{name, ClothesPart::TShirt, {"Torso"}, {}};
    // Only long sleeves cover the whole arm; with short or no sleeves the Arms part must stay
    // visible. Hands are a separate part and are never hidden here.
    if (sleeves == Sleeves::Long) g.HideParts.push_back("Arms");
    MeshBuilder m(j.Rig, name, 1);
    // The upper body of a dress stops just under the waist, where the skirt takes over; other
    // shirts run on past the hip joints and so overlap the top of the trousers. Heights come from
    // the right side's joints and serve both sides, which needs a symmetric rig.
    const float bottom = hem == Hem::Dress ? j.WaistY - 0.04f : j.Hip[1].y - 0.07f;
    const float top = j.Shoulder[1].y + 0.075f, collar = top - 0.028f, hemTrim = bottom + 0.03f;
    // The 0.03 of growth puts the cloth outside the trousers, which grow by about 0.016 at the
    // waist. Things worn over the chest must stand out further still: the bow tie sits at ChestZ +
    // 0.045 and the necklace at ChestZ + 0.05.
    auto body = Between({0, bottom, 0}, {0, top, 0}, TorsoRings(j, b, bottom, 0.03f, true), 10, 0);
    const bool dress = hem == Hem::Dress;
    m.Swept(body, TorsoWeights(j),
            Trimmed(look, [=](Vector3 p) { return p.y > collar || (!dress && p.y < hemTrim); }));
    if (dress) {
        // The skirt starts 0.02 above the lower edge of the dress's upper body, so the two overlap
        // and no gap opens when the waist bends. It is swept downwards, so T = 1 is the hem.
        const float hemY = j.Knee[1].y + 0.1f, waist = j.WaistY - 0.02f;
        auto skirt = Between({0, waist, 0}, {0, hemY, 0},
                             {{0, b.WaistX + 0.02f, b.WaistZ + 0.02f},
                              {0.3f, b.HipX + 0.04f, b.HipZ + 0.035f},
                              {1, b.HipX + 0.11f, b.HipZ + 0.09f}},
                             14, 0);
        m.Swept(skirt, SkirtWeights(j, hemY),
                Trimmed(look, [hemY](Vector3 p) { return p.y < hemY + 0.035f; }));
    }
    if (sleeves != Sleeves::None)
        for (int i = 0; i < 2; ++i) Sleeve(m, j, b, look, sleeves, i);
    g.Mesh = m.Done();
    return g;
}

Garment Pants(const Joints& j, const BodyShape& b, std::string name, Look look, PantsCut cut) {
    Garment g{name, ClothesPart::Pants, {}, {}};
    // Shorts and skirts leave the legs bare below them, so only the long cut may hide the Legs
    // part.
    if (cut == PantsCut::Long) g.HideParts = {"Legs"};
    MeshBuilder m(j.Rig, name, 1);
    const float top = j.WaistY + 0.035f, band = top - 0.03f;
    // A skirt is a single tube around both legs and needs neither the pelvis nor the leg tubes, so
    // it finishes early.
    if (cut == PantsCut::Skirt) {
        const float hemY = j.Knee[1].y + 0.13f;
        auto skirt = Between({0, top, 0}, {0, hemY, 0},
                             {{0, b.WaistX + 0.018f, b.WaistZ + 0.018f},
                              {0.35f, b.HipX + 0.035f, b.HipZ + 0.03f},
                              {1, b.HipX + 0.1f, b.HipZ + 0.08f}},
                             14, 0);
        m.Swept(skirt, SkirtWeights(j, hemY),
                Trimmed(look, [=](Vector3 p) { return p.y > band || p.y < hemY + 0.035f; }));
        g.Mesh = m.Done();
        return g;
    }
    // The pelvis reaches below the hip joints, and its first ring has zero radius, which Swept
    // turns into a single point that closes the cloth between the legs.
    const float bottomY = j.Hip[1].y - 0.145f;
    auto pelvis = Between({0, bottomY, 0}, {0, top, 0},
                          {{0, 0, 0},
                           {0.22f, b.HipX * 0.75f + 0.016f, b.HipZ * 0.8f + 0.016f},
                           {0.55f, b.HipX + 0.016f, b.HipZ + 0.016f},
                           {1, b.WaistX + 0.016f, b.WaistZ + 0.016f}},
                          10, 0);
    m.Swept(pelvis, LegWeights(j), Trimmed(look, [band](Vector3 p) { return p.y > band; }));
    for (int i = 0; i < 2; ++i) {
        // Each leg starts 0.03 above its hip joint, well inside the pelvis, so the seam stays
        // covered when the thigh swings.
        const Vector3 hip = j.Hip[i] + Vector3(0, 0.03f, 0);
        const Vector3 end =
            cut == PantsCut::Long ? j.Ankle[i] + Vector3(0, 0.035f, 0) : hip + Vector3(0, -0.27f, 0);
        // Measured from the raised start of the tube, so the ring lands on the knee: with the
        // start at 0.93, the knee at 0.50 and the end at 0.13, kneeT is 0.43 / 0.80, about 0.54.
        // Only the long cut uses it.
        const float len = hip.y - end.y, kneeT = (hip.y - j.Knee[i].y) / len;
        std::vector<Ring> rings = {{0, b.Thigh + 0.018f, b.Thigh + 0.018f}};
        if (cut == PantsCut::Long) {
            rings.push_back({kneeT, b.Shin * 1.08f + 0.02f, b.Shin * 1.1f + 0.02f});
            rings.push_back({1, b.Shin * 0.86f + 0.026f, b.Shin * 0.88f + 0.026f});
        } else {
            rings.push_back({1, b.Thigh + 0.026f, b.Thigh + 0.026f});
        }
        const float cuff = end.y + 0.035f;
        m.Swept(Between(hip, end, rings, 8, 0), LegWeights(j),
                Trimmed(look, [cuff](Vector3 p) { return p.y < cuff; }));
    }
    g.Mesh = m.Done();
    return g;
}

// Five garments for each part, grouped in the order of ClothesPart. Inserting or reordering
// entries moves every later one in the list. Some names, such as Beanie and Jeans, occur for both
// bodies, so a name identifies a garment only together with its body.
std::vector<Garment> Wardrobe(const Joints& j, const BodyShape& b) {
    std::vector<Garment> w;
    if (!b.Female) {
        w.push_back(Hat(j, b, "Red Cap", Dyed(c::Red, 1.6f), HatKind::Cap));
        w.push_back(Hat(j, b, "Beanie", Dyed(c::Turquoise, 0.7f), HatKind::Beanie));
        w.push_back(Hat(j, b, "Straw Hat", Dyed(c::Sand, 0.65f), HatKind::StrawHat));
        w.push_back(Hat(j, b, "Party Hat", Dyed(c::Purple, 1.8f, Pattern::Stripes), HatKind::PartyHat));
        w.push_back(Hat(j, b, "Top Hat", Dyed(c::Charcoal, 2.2f), HatKind::TopHat));
        w.push_back(Shirt(j, b, "Red Tee", Dyed(c::Red, 1.7f), Sleeves::Short, Hem::Waist));
        w.push_back(Shirt(j, b, "Striped Sweater", Dyed(c::Lagoon, 1.8f, Pattern::Stripes), Sleeves::Long,
                          Hem::Waist));
        w.push_back(Shirt(j, b, "Orange Tank", Dyed(c::Orange, 0.7f), Sleeves::None, Hem::Waist));
        w.push_back(
            Shirt(j, b, "Dotted Shirt", Dyed(c::Yellow, 0.6f, Pattern::Dots), Sleeves::Short, Hem::Waist));
        w.push_back(Shirt(j, b, "Mint Hoodie", Dyed(c::Mint, 0.65f), Sleeves::Long, Hem::Waist));
        w.push_back(Pants(j, b, "Jeans", Dyed(c::Ocean, 0.65f), PantsCut::Long));
        w.push_back(Pants(j, b, "Shorts", Dyed(c::DeepBlue, 1.6f), PantsCut::Shorts));
        w.push_back(Pants(j, b, "Purple Trousers", Dyed(c::Purple, 0.7f), PantsCut::Long));
        w.push_back(Pants(j, b, "Swim Shorts", Dyed(c::Teal, 1.9f, Pattern::Stripes), PantsCut::Shorts));
        w.push_back(Pants(j, b, "Charcoal Trousers", Dyed(c::Charcoal, 1.8f), PantsCut::Long));
        w.push_back(Shoes(j, b, "Sneakers", Dyed(c::Red, 2.5f), ShoeKind::Sneakers));
        w.push_back(Shoes(j, b, "Boots", Dyed(c::Brown, 0.7f), ShoeKind::Boots));
        w.push_back(Shoes(j, b, "Sandals", Dyed(c::Brown, 1.5f), ShoeKind::Sandals));
        w.push_back(Shoes(j, b, "Flippers", Dyed(c::Yellow, 0.7f), ShoeKind::Flippers));
        w.push_back(Shoes(j, b, "Blue Sneakers", Dyed(c::Blue, 2.5f), ShoeKind::Sneakers));
        w.push_back(Accessory(j, b, "Sunglasses", Dyed(c::Charcoal, 2.0f), AccessoryKind::Sunglasses));
        w.push_back(Accessory(j, b, "Bow Tie", Dyed(c::Red, 0.7f), AccessoryKind::BowTie));
        w.push_back(Accessory(j, b, "Backpack", Dyed(c::Orange, 0.65f), AccessoryKind::Backpack));
        w.push_back(Accessory(j, b, "Scarf", Dyed(c::Green, 1.8f, Pattern::Stripes), AccessoryKind::Scarf));
        w.push_back(Accessory(j, b, "Headphones", Dyed(c::Purple, 1.8f), AccessoryKind::Headphones));
    } else {
        w.push_back(Hat(j, b, "Sun Hat", Dyed(c::Sand, 0.7f), HatKind::StrawHat));
        w.push_back(Hat(j, b, "Beret", Dyed(c::Red, 0.7f), HatKind::Beret));
        w.push_back(Hat(j, b, "Bow", Dyed(c::Pink, 1.6f), HatKind::Bow));
        w.push_back(Hat(j, b, "Beanie", Dyed(c::Yellow, 0.7f), HatKind::Beanie));
        w.push_back(Hat(j, b, "Party Hat", Dyed(c::Turquoise, 1.8f, Pattern::Stripes), HatKind::PartyHat));
        w.push_back(Shirt(j, b, "Pink Tee", Dyed(c::Pink, 1.7f), Sleeves::Short, Hem::Waist));
        w.push_back(
            Shirt(j, b, "Summer Dress", Dyed(c::Yellow, 0.7f, Pattern::Dots), Sleeves::None, Hem::Dress));
        w.push_back(Shirt(j, b, "Striped Sweater", Dyed(c::Purple, 1.8f, Pattern::Stripes), Sleeves::Long,
                          Hem::Waist));
        w.push_back(Shirt(j, b, "Lagoon Dress", Dyed(c::Lagoon, 0.6f), Sleeves::Short, Hem::Dress));
        w.push_back(Shirt(j, b, "Orange Top", Dyed(c::Orange, 1.6f), Sleeves::None, Hem::Waist));
        w.push_back(Pants(j, b, "Skirt", Dyed(c::Red, 1.7f), PantsCut::Skirt));
        w.push_back(Pants(j, b, "Jeans", Dyed(c::Ocean, 0.65f), PantsCut::Long));
        w.push_back(Pants(j, b, "Shorts", Dyed(c::DeepBlue, 1.6f), PantsCut::Shorts));
        w.push_back(Pants(j, b, "Teal Skirt", Dyed(c::Teal, 1.8f, Pattern::Stripes), PantsCut::Skirt));
        w.push_back(Pants(j, b, "Purple Leggings", Dyed(c::Purple, 0.7f), PantsCut::Long));
        w.push_back(Shoes(j, b, "Sneakers", Dyed(c::Pink, 2.5f), ShoeKind::Sneakers));
        w.push_back(Shoes(j, b, "Boots", Dyed(c::Purple, 0.65f), ShoeKind::Boots));
        w.push_back(Shoes(j, b, "Ballet Flats", Dyed(c::Navy, 1.8f), ShoeKind::Flats));
        w.push_back(Shoes(j, b, "Sandals", Dyed(c::Orange, 0.7f), ShoeKind::Sandals));
        w.push_back(Shoes(j, b, "Flippers", Dyed(c::Turquoise, 0.7f), ShoeKind::Flippers));
        w.push_back(Accessory(j, b, "Sunglasses", Dyed(c::Pink, 0.6f), AccessoryKind::Sunglasses));
        w.push_back(Accessory(j, b, "Necklace", Dyed(c::Yellow, 1.6f), AccessoryKind::Necklace));
        w.push_back(Accessory(j, b, "Scarf", Dyed(c::Mint, 0.7f, Pattern::Stripes), AccessoryKind::Scarf));
        w.push_back(Accessory(j, b, "Backpack", Dyed(c::Turquoise, 0.65f), AccessoryKind::Backpack));
        w.push_back(Accessory(j, b, "Headphones", Dyed(c::Orange, 0.7f), AccessoryKind::Headphones));
    }
    return w;
}

// Only shirts and things for the legs, three and two per body. The names differ from those in
// Wardrobe for the same body, so the two lists can be told apart by name.
std::vector<Garment> PasserByClothes(const Joints& j, const BodyShape& b) {
    std::vector<Garment> w;
    if (!b.Female) {
        w.push_back(Shirt(j, b, "Green Tee", Dyed(c::Green, 1.8f), Sleeves::Short, Hem::Waist));
        w.push_back(Shirt(j, b, "Purple Sweater", Dyed(c::Purple, 1.7f), Sleeves::Long, Hem::Waist));
        w.push_back(
            Shirt(j, b, "Striped Tank", Dyed(c::Red, 2.2f, Pattern::Stripes), Sleeves::None, Hem::Waist));
        w.push_back(Pants(j, b, "Sand Shorts", Dyed(c::Sand, 0.65f), PantsCut::Shorts));
        w.push_back(Pants(j, b, "Teal Trousers", Dyed(c::Teal, 1.8f), PantsCut::Long));
    } else {
        w.push_back(Shirt(j, b, "Mint Tee", Dyed(c::Mint, 0.6f), Sleeves::Short, Hem::Waist));
        w.push_back(Shirt(j, b, "Red Dress", Dyed(c::Red, 1.8f, Pattern::Dots), Sleeves::Short, Hem::Dress));
        w.push_back(Shirt(j, b, "Blue Sweater", Dyed(c::Blue, 1.7f), Sleeves::Long, Hem::Waist));
        w.push_back(Pants(j, b, "Orange Skirt", Dyed(c::Orange, 0.7f), PantsCut::Skirt));
        w.push_back(Pants(j, b, "Navy Trousers", Dyed(c::Navy, 2.0f), PantsCut::Long));
    }
    return w;
}

}  // namespace tipsy::characters
