// The player's look: the customization record in memory and in the settings store, its stepping by the
// customization screen, the random and preset looks of the levels, and dressing the two body models from it.
// Sits on the player's object; every change is stored at once.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Ref.h"
#include "game/characters/PlayerCustomizationData.h"
#include "game/characters/PlayerGenderCustomization.h"

namespace Classes::Impl::Characters {

class PlayerCustomization : public engine::Behaviour {
public:
    using ClothesPartType = PlayerGenderCustomization::ClothesPartType;
    static constexpr const char* StoreKey = "PlayerCustomization";

    engine::Ref<PlayerGenderCustomization> MaleCustomization;
    engine::Ref<PlayerGenderCustomization> FemaleCustomization;
    // Its editor value is the look of a fresh install.
    PlayerCustomizationData CurrentCustomizationData;

    static void Describe(engine::FieldTable<PlayerCustomization>& t);
    void Awake() override;
    void Start() override;

    // The record in the store (writing the current one there first when the key is missing). A stored text
    // that is not a record is reported and replaced by the current record.
    PlayerCustomizationData StoredCustomizationData();
    void SaveCurrentCustomizationData();
    PlayerCustomizationGenderData& CurrentGenderData();

    // The stored index of the kind's garment (-1 when none was ever set), or with isNormalized the preset it
    // wears on the selected model.
    std::int32_t GetCurrentGenderElementIndex(ClothesPartType p, bool isNormalized);
    std::int32_t GetCurrentHeadIndex(bool isNormalized);
    PlayerGender GetCurrentGender();
    PlayerSkinColor GetCurrentSkinColor();

    // Each setter stores the record and dresses the models again.
    void SetCurrentGenderElementIndex(ClothesPartType p, std::int32_t i);
    void SetNextGenderElementIndex(ClothesPartType p);
    void SetPrevGenderElementIndex(ClothesPartType p);
    void SetCurrentHeadIndex(std::int32_t h);
    void SetNextHeadIndex();
    void SetPrevHeadIndex();
    void SetCurrentGender(PlayerGender gender);
    void SetCurrentSkinColor(PlayerSkinColor skinColor);

    // A random look from the game's shared generator. dependsOnCurrentLevel reseeds the generator with the
    // current level number first, so a level always wears the same look (and the later draws of that level
    // follow from it too). The hat is not drawn.
    void RandomizeCustomization(bool dependsOnCurrentLevel);
    // Takes the preset's gender, head, skin and garments; garments of kinds the preset does not list stay.
    void ApplyPreset(const PlayerCustomizationPreset& preset);
    // Shows the selected model only and dresses it from the record.
    void InvalidateCustomization();

private:
    PlayerGenderCustomization* SelectedModel() const;
    PlayerCustomizationElementData* FindElement(ClothesPartType p);
    void Changed();
};

}  // namespace Classes::Impl::Characters
