// The shapes of the clothes, one builder per kind of garment, with the few choices each kind offers.
// Wardrobe (Clothes.cpp) picks the presets from these.
#pragma once

#include "tools/characters/Clothes.h"

namespace tipsy::characters {

enum class Pattern { Plain, Stripes, Dots };

// A colour, a trim a shade lighter or darker (hems, cuffs, collars, soles) and a pattern of the two.
struct Look {
    Color32 Main, Trim;
    Pattern Kind = Pattern::Plain;
};
ColourFn Patterned(const Look& l);

enum class Sleeves { None, Short, Long };
enum class Hem { Waist, Dress };
Garment Shirt(const Joints& j, const BodyShape& b, std::string name, Look look, Sleeves sleeves, Hem hem);

enum class PantsCut { Long, Shorts, Skirt };
Garment Pants(const Joints& j, const BodyShape& b, std::string name, Look look, PantsCut cut);

enum class ShoeKind { Sneakers, Boots, Sandals, Flats, Flippers };
Garment Shoes(const Joints& j, const BodyShape& b, std::string name, Look look, ShoeKind kind);

enum class HatKind { Cap, Beanie, StrawHat, PartyHat, TopHat, Beret, Bow };
Garment Hat(const Joints& j, const BodyShape& b, std::string name, Look look, HatKind kind);

enum class AccessoryKind { Sunglasses, BowTie, Backpack, Scarf, Necklace, Headphones };
Garment Accessory(const Joints& j, const BodyShape& b, std::string name, Look look, AccessoryKind kind);

}  // namespace tipsy::characters
