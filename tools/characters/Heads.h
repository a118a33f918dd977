// Heads: the neck, the skull and a friendly face (two dark oval eyes with a shine, rosy cheeks, a round
// nose, a small smile) under one of several hair styles made of a few bold solids.
#pragma once

#include "tools/characters/Body.h"

namespace tipsy::characters {

struct HeadStyle {
    enum class Extra { None, Spikes, Quiff, Ponytail, Bun, Pigtails, Long, Curls };

    std::string Name;
    Color32 Hair;
    // Where the hair ends, as heights on the skull in radians (pi/2 the crown, 0 the eyes, below 0 the
    // cheeks): at the front, over the ears and at the back.
    float Fringe = 0.55f, Side = 0.05f, Back = -0.45f;
    float Thickness = 0.022f;  // how far the hair stands off the skull
    Extra Shape = Extra::None;
    bool Bald = false;  // no hair cap at all
    bool Brows = true, Lashes = false, Moustache = false, Freckles = false;
    Color32 Accent = colours::Pink;  // hair ties
};

// The heads players choose from, per gender, and the extra ones passers-by wear.
std::vector<HeadStyle> MaleHeads();
std::vector<HeadStyle> FemaleHeads();
std::vector<HeadStyle> PasserByHeads(bool female);

engine::MeshFileData Head(const Joints& j, const BodyShape& b, const HeadStyle& style,
                          const std::string& name);

// A point on the skull at a turn (radians, 0 the face, positive to the character's right) and a height
// (radians), `out` above its surface.
Vector3 OnSkull(const Joints& j, const BodyShape& b, float turn, float height, float out);

}  // namespace tipsy::characters
