/*
 * Lists the fields of the look records and converts the full look and the one-gender preset to and
 * from JSON through those lists. The smaller records have no conversion of their own; they travel
 * nested inside the larger ones.
 */
#include "game/characters/PlayerCustomizationData.h"

#include "engine/core/RecordJson.h"

namespace Classes::Impl::Characters {

void PlayerCustomizationElementData::Describe(engine::FieldTable<PlayerCustomizationElementData>& t) {
    // The quoted names in these tables are the keys of the JSON text, so a renamed key no longer
    // matches looks already saved on a device.
    t.Field("PartType", &PlayerCustomizationElementData::PartType);
    t.Field("Index", &PlayerCustomizationElementData::Index);
}

void PlayerCustomizationGenderData::Describe(engine::FieldTable<PlayerCustomizationGenderData>& t) {
    t.Field("Elements", &PlayerCustomizationGenderData::Elements);
    t.Field("HeadIndex", &PlayerCustomizationGenderData::HeadIndex);
}

void PlayerCustomizationData::Describe(engine::FieldTable<PlayerCustomizationData>& t) {
    // Both genders are kept side by side, so switching the body and back finds the earlier
    // garments and head again.
    t.Field("MaleCustomizationData", &PlayerCustomizationData::MaleCustomizationData);
    t.Field("FemaleCustomizationData", &PlayerCustomizationData::FemaleCustomizationData);
    t.Field("SelectedGender", &PlayerCustomizationData::SelectedGender);
    t.Field("SelectedSkinColor", &PlayerCustomizationData::SelectedSkinColor);
}

std::string PlayerCustomizationData::ToJson() const {
    return engine::RecordToJson(*this);
}

std::optional<PlayerCustomizationData> PlayerCustomizationData::FromJson(std::string_view json,
                                                                         std::vector<std::string>& errors,
                                                                         const std::string& where) {
    // The engine call takes the place name before the error list, the reverse of this method's own
    // order.
    return engine::RecordFromJson<PlayerCustomizationData>(json, where, errors);
}

void PlayerCustomizationPreset::Describe(engine::FieldTable<PlayerCustomizationPreset>& t) {
    // Holds one gender's data, with Gender telling which of the two bodies it is meant for.
    t.Field("GenderData", &PlayerCustomizationPreset::GenderData);
    t.Field("Gender", &PlayerCustomizationPreset::Gender);
    t.Field("SkinColor", &PlayerCustomizationPreset::SkinColor);
}

std::string PlayerCustomizationPreset::ToJson() const {
    return engine::RecordToJson(*this);
}

std::optional<PlayerCustomizationPreset> PlayerCustomizationPreset::FromJson(std::string_view json,
                                                                             std::vector<std::string>& errors,
                                                                             const std::string& where) {
    return engine::RecordFromJson<PlayerCustomizationPreset>(json, where, errors);
}

}  // namespace Classes::Impl::Characters
