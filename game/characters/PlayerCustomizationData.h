// The player's look as one record: per gender the garments and head chosen (as stored indexes, which the
// body model maps to presets), and the selected gender and skin. It is kept as compact JSON text in the
// settings store; PlayerCustomizationPreset is the same look for one gender, as the first levels wear it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/characters/PlayerGender.h"
#include "game/characters/PlayerGenderCustomization.h"

namespace Classes::Impl::Characters {

struct PlayerCustomizationElementData {
    PlayerGenderCustomization::ClothesPartType PartType = PlayerGenderCustomization::ClothesPartType::Hat;
    std::int32_t Index = 0;  // stored garment index
    static void Describe(engine::FieldTable<PlayerCustomizationElementData>& t);
    bool operator==(const PlayerCustomizationElementData&) const = default;
};

struct PlayerCustomizationGenderData {
    // In the order the kinds were first set; the setters keep at most one per kind.
    std::vector<PlayerCustomizationElementData> Elements;
    std::int32_t HeadIndex = 0;  // stored head index
    static void Describe(engine::FieldTable<PlayerCustomizationGenderData>& t);
    bool operator==(const PlayerCustomizationGenderData&) const = default;
};

struct PlayerCustomizationData {
    PlayerCustomizationGenderData MaleCustomizationData;
    PlayerCustomizationGenderData FemaleCustomizationData;
    PlayerGender SelectedGender = PlayerGender::Male;
    PlayerSkinColor SelectedSkinColor = PlayerSkinColor::White;

    static void Describe(engine::FieldTable<PlayerCustomizationData>& t);
    bool operator==(const PlayerCustomizationData&) const = default;

    // {"MaleCustomizationData":{"Elements":[{"PartType":1,"Index":2}],"HeadIndex":3},...}: fields in
    // declaration order, enumerations as numbers, no white space.
    std::string ToJson() const;
    // Fields the text leaves out keep their defaults; text that is not such a record gives nothing, with
    // the reasons in `errors` (each naming `where`).
    static std::optional<PlayerCustomizationData> FromJson(std::string_view json,
                                                           std::vector<std::string>& errors,
                                                           const std::string& where = "customization record");
};

struct PlayerCustomizationPreset {
    PlayerCustomizationGenderData GenderData;
    PlayerGender Gender = PlayerGender::Male;
    PlayerSkinColor SkinColor = PlayerSkinColor::White;

    static void Describe(engine::FieldTable<PlayerCustomizationPreset>& t);
    bool operator==(const PlayerCustomizationPreset&) const = default;

    std::string ToJson() const;
    static std::optional<PlayerCustomizationPreset> FromJson(
        std::string_view json, std::vector<std::string>& errors,
        const std::string& where = "customization preset");
};

}  // namespace Classes::Impl::Characters
