// The clothes presets: hats, shirts, trousers, shoes and accessories for each body, each a mesh drawn by its
// anchor over the body with the list of body parts it covers (hidden while it is worn).
#pragma once

#include "tools/characters/Heads.h"

namespace tipsy::characters {

// The garment types in the customization record's order (Hat 0 ... Accessory 4).
enum class ClothesPart { Hat, TShirt, Pants, Shoes, Accessory };
const char* PartName(ClothesPart p);

struct Garment {
    std::string Name;
    ClothesPart Part;
    std::vector<std::string> HideParts;
    engine::MeshFileData Mesh;
};

// Every preset of the body, in the order the customization lists them.
std::vector<Garment> Wardrobe(const Joints& j, const BodyShape& b);
// Clothes in other colours that only passers-by wear.
std::vector<Garment> PasserByClothes(const Joints& j, const BodyShape& b);

}  // namespace tipsy::characters
