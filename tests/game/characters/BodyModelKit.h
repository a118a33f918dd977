// Body models built in code for the customization tests: a man and a woman, each with the body parts
// "Head", "Arms", "Legs" and "Feet", one anchor per garment kind, three heads, four shirts, three trousers,
// three pairs of shoes, two hats and two accessories (every preset its own mesh), and two skin materials;
// and a player object carrying PlayerCustomization over them. The settings store is cleared of the record
// before and after each test.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "game/characters/PlayerCustomization.h"
#include "tests/support/SceneFixture.h"

namespace tipsy::test {

using Classes::Impl::Characters::PlayerCustomization;
using Classes::Impl::Characters::PlayerCustomizationData;
using Classes::Impl::Characters::PlayerGender;
using Classes::Impl::Characters::PlayerGenderCustomization;
using Classes::Impl::Characters::PlayerSkinColor;
using ClothesPartType = PlayerGenderCustomization::ClothesPartType;

class CustomizationTest : public SceneTest {
protected:
    CustomizationTest();
    ~CustomizationTest() override;

    // A body model under `parent`. Shirt 0 hides "Arms", shirt 2 hides "Arms" and "Legs"; trousers 1 and
    // shoes 1 hide "Legs" and "Feet"; hat 1 and accessory 1 hide "Arms".
    PlayerGenderCustomization* MakeModel(const std::string& name, PlayerGender gender,
                                         engine::GameObject* parent);
    // The player with both models; `editorLook` is the record set on the object before it wakes.
    PlayerCustomization* MakePlayer(const PlayerCustomizationData& editorLook = {});

    // The mesh the anchor of the kind draws, and the preset mesh it should be (null for none).
    static const engine::Mesh* AnchorMesh(const PlayerGenderCustomization* model, ClothesPartType type);
    static const engine::Mesh* PresetMesh(const PlayerGenderCustomization* model, ClothesPartType type,
                                          int index);
    static const engine::Mesh* HeadMesh(const PlayerGenderCustomization* model);
    // Whether every renderer of the body part is enabled (and false if any is not).
    static bool PartShown(const PlayerGenderCustomization* model, const std::string& part);

    // What a model shows: head, garments, skin and which parts are visible, for comparing looks.
    struct Look {
        const engine::Mesh* Head = nullptr;
        std::vector<const engine::Mesh*> Garments;
        std::vector<bool> PartsShown;
        int Skin = -1;
        bool operator==(const Look&) const = default;
    };
    static Look LookOf(const PlayerGenderCustomization* model);

    std::string StoredText() const;

    PlayerCustomization* player = nullptr;
    PlayerGenderCustomization* male = nullptr;
    PlayerGenderCustomization* female = nullptr;
};

}  // namespace tipsy::test
