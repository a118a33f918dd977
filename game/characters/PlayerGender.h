// The two choices of the player's body: which model (man or woman) and which skin material. Both travel in
// the customization record as their integer values.
#pragma once

#include <cstdint>

#include "engine/core/FieldTable.h"

namespace Classes::Impl::Characters {

enum class PlayerGender : std::int32_t { Male = 0, Female = 1 };
enum class PlayerSkinColor : std::int32_t { White = 0, Black = 1 };

}  // namespace Classes::Impl::Characters

TIPSY_ENUM_NAMES(Classes::Impl::Characters::PlayerGender,
                 {Classes::Impl::Characters::PlayerGender::Male, "Male"},
                 {Classes::Impl::Characters::PlayerGender::Female, "Female"});
TIPSY_ENUM_AS_INTEGER(Classes::Impl::Characters::PlayerGender);
TIPSY_ENUM_NAMES(Classes::Impl::Characters::PlayerSkinColor,
                 {Classes::Impl::Characters::PlayerSkinColor::White, "White"},
                 {Classes::Impl::Characters::PlayerSkinColor::Black, "Black"});
TIPSY_ENUM_AS_INTEGER(Classes::Impl::Characters::PlayerSkinColor);
