// One body model of the player (the man or the woman): its named body parts, where each kind of garment is
// drawn, the head and garment presets with the body parts each garment hides, and the skin materials. The
// player's PlayerCustomization tells it which head, skin and garments to wear.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/PlayerGender.h"

namespace Classes::Impl::Characters {

struct PlayerCustomizationGenderData;

class PlayerGenderCustomization : public engine::Behaviour {
public:
    enum class ClothesPartType : std::int32_t { Hat = 0, TShirt = 1, Pants = 2, Shoes = 3, Accessory = 4 };

    // A named piece of the body (arms, legs, head) drawn by one or more renderers.
    struct CharacterPart {
        std::string name;
        std::vector<engine::Ref<engine::SkinnedMeshRenderer>> skinnedMesh;
        static void Describe(engine::FieldTable<CharacterPart>& t);
    };
    // Where garments of one kind are drawn; the first renderer wears the garment's mesh.
    struct ClothesAnchor {
        ClothesPartType partType = ClothesPartType::Hat;
        std::vector<engine::Ref<engine::SkinnedMeshRenderer>> skinnedMesh;
        static void Describe(engine::FieldTable<ClothesAnchor>& t);
    };
    struct HeadPreset {
        std::string name;
        std::vector<engine::MeshPtr> mesh;
        static void Describe(engine::FieldTable<HeadPreset>& t);
    };
    // A garment: its mesh and the body parts it covers, which are hidden while it is worn.
    struct ClothPreset {
        std::string name;
        std::vector<engine::MeshPtr> mesh;
        std::vector<std::string> hideParts;
        static void Describe(engine::FieldTable<ClothPreset>& t);
    };

    PlayerGender Gender = PlayerGender::Male;
    std::vector<CharacterPart> characterParts;
    std::vector<ClothesAnchor> clothesAnchors;
    // The object holding the model's detail levels; nothing here switches them.
    engine::Ref<engine::GameObject> lodGroup;
    std::vector<HeadPreset> headsPresets;
    std::vector<ClothPreset> hatsPresets, accessoryPresets, shirtsPresets, pantsPresets, shoesPresets;
    // Indexed by the PlayerSkinColor value.
    std::vector<engine::MaterialPtr> skinMaterialPresets;

    // The head and skin material last set.
    std::int32_t headActiveIndex = 0;
    std::int32_t materialActiveIndex = 0;
    // The preset worn per garment kind, -1 for none.
    std::map<ClothesPartType, std::int32_t> clothesActiveIndexes{{ClothesPartType::Hat, -1},
                                                                 {ClothesPartType::Accessory, -1},
                                                                 {ClothesPartType::TShirt, -1},
                                                                 {ClothesPartType::Pants, -1},
                                                                 {ClothesPartType::Shoes, -1}};

    static void Describe(engine::FieldTable<PlayerGenderCustomization>& t);

    // Every renderer of the body gets its own copy of the skin material; an index outside the list changes
    // nothing.
    void SetCharacterMaterialByIndex(std::int32_t i);
    // The first renderer of the part named "Head" draws the head preset's first mesh.
    void SetHeadByIndex(std::int32_t index);
    // Puts on the garment preset `index` of the kind, or takes the garment off with -1 (which first puts
    // preset 0 on, so the parts either garment hid are shown again unless another garment still hides them).
    void SetElementByIndex(ClothesPartType type, std::int32_t index);
    // Records the presets the data wears without touching any mesh.
    void SetClothesActiveIndexesFromData(const PlayerCustomizationGenderData& data);

    // Null for -1, an index outside the list or a kind without a list.
    const ClothPreset* getPreset(ClothesPartType type, std::int32_t index) const;
    const std::vector<ClothPreset>* getPresetArray(ClothesPartType type) const;
    const ClothesAnchor* GetClothesAnchor(ClothesPartType type) const;
    const CharacterPart* GetCharacterPart(const std::string& name) const;
    void HideParts(const std::vector<std::string>& parts);
    // Shows the parts again unless a worn shirt, trousers or shoes (other than hidePartsForElement) hides
    // them too; hats and accessories never keep a part hidden.
    void UnHideParts(const std::vector<std::string>& parts, ClothesPartType hidePartsForElement);

    // The preset a stored garment index wears: the customization screen steps stored indexes freely, and
    // with n presets index i wears Repeat(i, n) - 1, so every n-th index is "none" (-1).
    std::int32_t GetPresetIndexForStoredIndex(ClothesPartType type, std::int32_t storedIndex) const;
    // The head a stored head index wears: Repeat(h, heads); there is no "none".
    std::int32_t GetHeadIndexForStoredIndex(std::int32_t storedIndex) const;

private:
    void SetPartsEnabled(const std::string& name, bool enabled);
};

}  // namespace Classes::Impl::Characters

TIPSY_ENUM_NAMES(Classes::Impl::Characters::PlayerGenderCustomization::ClothesPartType,
                 {Classes::Impl::Characters::PlayerGenderCustomization::ClothesPartType::Hat, "Hat"},
                 {Classes::Impl::Characters::PlayerGenderCustomization::ClothesPartType::TShirt, "TShirt"},
                 {Classes::Impl::Characters::PlayerGenderCustomization::ClothesPartType::Pants, "Pants"},
                 {Classes::Impl::Characters::PlayerGenderCustomization::ClothesPartType::Shoes, "Shoes"},
                 {Classes::Impl::Characters::PlayerGenderCustomization::ClothesPartType::Accessory,
                  "Accessory"});
TIPSY_ENUM_AS_INTEGER(Classes::Impl::Characters::PlayerGenderCustomization::ClothesPartType);
