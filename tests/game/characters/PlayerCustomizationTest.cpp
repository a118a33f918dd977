// The player's customization: stored indexes mapped to presets, the record kept in the settings store (also
// when the stored text is damaged), dressing the selected model, gender switches, garments hiding and
// showing body parts, preset and random looks.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/storage/GameDatabaseController.h"
#include "game/characters/PlayerHost.h"
#include "tests/game/characters/BodyModelKit.h"

namespace tipsy::test {
namespace {

using Classes::Core::Storage::GameDatabaseController;
using Classes::Impl::Characters::PlayerCustomizationElementData;
using Classes::Impl::Characters::PlayerCustomizationGenderData;
using Classes::Impl::Characters::PlayerCustomizationPreset;

// A stored index is a counter that may run on in both directions, and the worn preset is derived
// from it. Storing the counter unchanged lets the next and previous steps go round without a
// special case at the ends.
TEST_F(CustomizationTest, StoredGarmentIndexesRunRoundTheShirtsWithNoneAtEveryFourth) {
    MakePlayer();
    struct Case {
        int stored;
        int worn;  // -1: none
    };
    // Worn is the non-negative remainder of the stored value by 4, minus 1. So 5 leaves 1 and
    // wears preset 0, -1 leaves 3 and wears preset 2, and -4 leaves 0 and wears none.
    for (Case c : {Case{0, -1}, Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, -1}, Case{5, 0}, Case{-1, 2},
                   Case{-2, 1}, Case{-4, -1}, Case{11, 2}}) {
        player->SetCurrentGenderElementIndex(ClothesPartType::TShirt, c.stored);
        // With false the getter returns the counter as stored, with true the preset it stands for.
        // The model's own index and the mesh on the anchor must agree with the latter.
        EXPECT_EQ(player->GetCurrentGenderElementIndex(ClothesPartType::TShirt, false), c.stored);
        EXPECT_EQ(player->GetCurrentGenderElementIndex(ClothesPartType::TShirt, true), c.worn) << c.stored;
        EXPECT_EQ(male->clothesActiveIndexes[ClothesPartType::TShirt], c.worn) << c.stored;
        EXPECT_EQ(AnchorMesh(male, ClothesPartType::TShirt),
                  PresetMesh(male, ClothesPartType::TShirt, c.worn))
            << c.stored;
    }
    // All the changes above were to one kind, so its element is updated in place and the list does
    // not grow.
    EXPECT_EQ(player->CurrentGenderData().Elements.size(), 1u) << "one element per kind";
}

// Heads use the plain non-negative remainder by 3, with no place kept for none: 3 gives 0, -1
// gives 2 and 7 gives 1.
TEST_F(CustomizationTest, StoredHeadIndexesRunRoundTheHeadsWithoutNone) {
    MakePlayer();
    // The first entry spells out the pair type. The compiler takes the type of the whole list from
    // it, which lets the others be plain braces.
    for (auto [stored, worn] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 2}, {7, 1}}) {
        player->SetCurrentHeadIndex(stored);
        EXPECT_EQ(player->GetCurrentHeadIndex(true), worn) << stored;
        EXPECT_EQ(male->headActiveIndex, worn) << stored;
        EXPECT_EQ(HeadMesh(male), male->headsPresets[static_cast<size_t>(worn)].mesh.front().get()) << stored;
    }
}

// A kind without an element reads as -1, so a step back stores -2, whose remainder by 4 is 2 and
// whose preset is 1.
TEST_F(CustomizationTest, SteppingAKindWithoutAnElementStartsFromMinusOne) {
    MakePlayer();
    EXPECT_EQ(player->GetCurrentGenderElementIndex(ClothesPartType::TShirt, false), -1);
    player->SetPrevGenderElementIndex(ClothesPartType::TShirt);
    EXPECT_EQ(player->GetCurrentGenderElementIndex(ClothesPartType::TShirt, false), -2);
    EXPECT_EQ(male->clothesActiveIndexes[ClothesPartType::TShirt], 1) << "preset n - 3 of four shirts";

    // The first step forward goes from -1 to 0, which stands for none, so the trousers appear only
    // with the second step.
    player->SetNextGenderElementIndex(ClothesPartType::Pants);
    EXPECT_EQ(player->GetCurrentGenderElementIndex(ClothesPartType::Pants, false), 0);
    EXPECT_EQ(AnchorMesh(male, ClothesPartType::Pants), nullptr);
    player->SetNextGenderElementIndex(ClothesPartType::Pants);
    EXPECT_EQ(AnchorMesh(male, ClothesPartType::Pants), PresetMesh(male, ClothesPartType::Pants, 0));

    // The head starts from 0 and not from -1: one step back gives -1, shown as head 2, and two
    // steps forward end at 1.
    player->SetPrevHeadIndex();
    EXPECT_EQ(player->GetCurrentHeadIndex(false), -1);
    EXPECT_EQ(player->GetCurrentHeadIndex(true), 2);
    player->SetNextHeadIndex();
    player->SetNextHeadIndex();
    EXPECT_EQ(player->GetCurrentHeadIndex(false), 1);
}

// No save is called between the setters and the comparison. The gender is switched first, so the
// hat lands in the woman's data.
TEST_F(CustomizationTest, EveryChangeIsStoredAtOnce) {
    MakePlayer();
    player->SetCurrentGender(PlayerGender::Female);
    player->SetCurrentSkinColor(PlayerSkinColor::Black);
    player->SetCurrentGenderElementIndex(ClothesPartType::Hat, 2);
    EXPECT_EQ(StoredText(), player->CurrentCustomizationData.ToJson());
    EXPECT_EQ(player->GetCurrentGender(), PlayerGender::Female);
    EXPECT_EQ(player->GetCurrentSkinColor(), PlayerSkinColor::Black);
    EXPECT_EQ(player->StoredCustomizationData().FemaleCustomizationData.Elements,
              (std::vector<PlayerCustomizationElementData>{{ClothesPartType::Hat, 2}}));
}

TEST_F(CustomizationTest, AFreshInstallStoresTheEditorLookOnTheFirstRead) {
    PlayerCustomizationData editorLook;
    editorLook.SelectedSkinColor = PlayerSkinColor::Black;
    editorLook.MaleCustomizationData.HeadIndex = 2;
    MakePlayer(editorLook);
    // This has to be checked before the record is read, because the read below is what writes the
    // editor look to the store.
    EXPECT_FALSE(GameDatabaseController::Database().ContainsKey(PlayerCustomization::StoreKey))
        << "waking up alone writes nothing";
    EXPECT_EQ(player->StoredCustomizationData(), editorLook);
    EXPECT_EQ(StoredText(), editorLook.ToJson());
}

TEST_F(CustomizationTest, AStoredLookReplacesTheEditorLookWhenThePlayerWakes) {
    PlayerCustomizationData stored;
    stored.SelectedGender = PlayerGender::Female;
    stored.FemaleCustomizationData.Elements = {{ClothesPartType::Shoes, 2}};
    // The text is stored before the player is made, since he takes his record from the store as he
    // wakes.
    GameDatabaseController::Database().SetString(PlayerCustomization::StoreKey, stored.ToJson());
    MakePlayer();
    EXPECT_EQ(player->CurrentCustomizationData, stored);
    Step();
    // The stored index 2 stands for preset 1. After one frame the model knows the number, but no
    // mesh hangs on the anchor.
    EXPECT_EQ(female->clothesActiveIndexes[ClothesPartType::Shoes], 1) << "known before the first frame";
    EXPECT_EQ(AnchorMesh(female, ClothesPartType::Shoes), nullptr) << "but not yet put on";
}

TEST_F(CustomizationTest, AStoredTextThatIsNoRecordKeepsTheEditorLookAndIsOverwritten) {
    PlayerCustomizationData editorLook;
    editorLook.MaleCustomizationData.HeadIndex = 1;
    struct Case {
        const char* text;
        const char* reason;
    };
    // The four texts fail at different depths: cut-off JSON, valid JSON of the wrong type, a value
    // outside its enum and a field the record does not have. In each case the whole editor look is
    // kept.
    for (Case c :
         {Case{"{\"SelectedGender\":", "not valid JSON"}, Case{"[1,2]", "expected an object, got list [1,2]"},
          Case{R"({"SelectedGender":7})", "/SelectedGender: expected one of Male (0), Female (1), got 7"},
          Case{R"({"Hat":3})", "/Hat: unknown field of record"}}) {
        SCOPED_TRACE(c.text);
        GameDatabaseController::Database().SetString(PlayerCustomization::StoreKey, c.text);
        // The count of errors below must cover this player alone, so messages from the round
        // before are dropped first.
        log.Clear();
        MakePlayer(editorLook);
        EXPECT_EQ(player->CurrentCustomizationData, editorLook);
        EXPECT_EQ(StoredText(), editorLook.ToJson());
        ASSERT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("PlayerCustomization: settings key \"PlayerCustomization\": "));
        EXPECT_TRUE(log.Contains(c.reason));
        EXPECT_EQ(player->GetCurrentGender(), PlayerGender::Male);
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1) << "the repaired text reads back";
        // The player is removed at once, so the next round makes its own without this one still in
        // the scene.
        scene.DestroyImmediate(player->gameObject());
    }
}

TEST_F(CustomizationTest, OnlyTheSelectedModelIsShownAndItWearsTheRecord) {
    MakePlayer();
    player->SetCurrentSkinColor(PlayerSkinColor::Black);
    EXPECT_TRUE(male->gameObject()->activeSelf());
    EXPECT_FALSE(female->gameObject()->activeSelf());
    EXPECT_EQ(male->materialActiveIndex, 1);
    // The preset material is shared, while each renderer is given a copy. The arms and legs are
    // compared with each other as well, to rule out one copy for the whole model.
    const engine::Material* shared = male->skinMaterialPresets[1].get();
    const engine::Material* arms = male->GetCharacterPart("Arms")->skinnedMesh.front()->sharedMaterial();
    const engine::Material* legs = male->GetCharacterPart("Legs")->skinnedMesh.front()->sharedMaterial();
    ASSERT_NE(arms, nullptr);
    EXPECT_NE(arms, shared) << "each renderer has its own copy";
    EXPECT_NE(arms, legs);
    EXPECT_EQ(arms->Name, shared->Name + " (Instance)");

    // A skin the model has no material for leaves the material as it was.
    male->SetCharacterMaterialByIndex(2);
    male->SetCharacterMaterialByIndex(-1);
    EXPECT_EQ(male->materialActiveIndex, 1);
    // The pointer is compared and not the name, so even replacing the copy with a fresh one of the
    // same skin would fail.
    EXPECT_EQ(male->GetCharacterPart("Arms")->skinnedMesh.front()->sharedMaterial(), arms);

    // The skin was chosen while the man was selected. The woman shows it too, because the record
    // keeps one skin outside the data of each gender.
    player->SetCurrentGender(PlayerGender::Female);
    EXPECT_FALSE(male->gameObject()->activeSelf());
    EXPECT_TRUE(female->gameObject()->activeSelf());
    EXPECT_EQ(female->materialActiveIndex, 1) << "the skin is shared by both genders";
}

TEST_F(CustomizationTest, SwitchingGenderAndBackRestoresTheLookExactly) {
    MakePlayer();
    player->SetCurrentHeadIndex(2);
    player->SetCurrentGenderElementIndex(ClothesPartType::TShirt, 1);  // shirt 0: hides the arms
    player->SetCurrentGenderElementIndex(ClothesPartType::Pants, 2);   // trousers 1: hide legs and feet
    player->SetCurrentGenderElementIndex(ClothesPartType::Hat, 1);
    // The look is what the model shows and the data is what the record holds. Both are kept, so a
    // fault in either one can be told apart.
    const Look manLook = LookOf(male);
    const PlayerCustomizationGenderData manData = player->CurrentCustomizationData.MaleCustomizationData;
    // Some parts must really be hidden at this point. Otherwise the later comparison would not
    // show that hidden parts are restored.
    EXPECT_FALSE(manLook.PartsShown[1]);
    EXPECT_FALSE(manLook.PartsShown[2]);

    player->SetCurrentGender(PlayerGender::Female);
    // The woman gets other values than the man, so garments carried over from one model to the
    // other would show up in the comparisons.
    player->SetCurrentHeadIndex(1);
    player->SetCurrentGenderElementIndex(ClothesPartType::Shoes, 1);
    player->SetCurrentGenderElementIndex(ClothesPartType::TShirt, 3);
    const Look womanLook = LookOf(female);
    EXPECT_EQ(player->GetCurrentGenderElementIndex(ClothesPartType::Pants, false), -1)
        << "the woman has garments of her own";

    player->SetCurrentGender(PlayerGender::Male);
    EXPECT_TRUE(male->gameObject()->activeSelf());
    EXPECT_EQ(player->CurrentCustomizationData.MaleCustomizationData, manData);
    EXPECT_EQ(LookOf(male), manLook);
    player->SetCurrentGender(PlayerGender::Female);
    EXPECT_EQ(LookOf(female), womanLook);
}

// A shirt that hid the arms comes off: the arms show again unless trousers or shoes still list them; a hat or
// an accessory that lists them does not keep them hidden.
TEST_F(CustomizationTest, TakingAShirtOffShowsTheArmsUnlessTrousersOrShoesHideThemToo) {
    MakePlayer();
    struct Case {
        ClothesPartType other;
        std::vector<std::string> otherHides;
        bool armsShown;
    };
    for (const Case& c :
         {Case{ClothesPartType::Pants, {"Arms"}, false}, Case{ClothesPartType::Shoes, {"Arms"}, false},
          Case{ClothesPartType::Pants, {"Legs"}, true}, Case{ClothesPartType::Hat, {"Arms"}, true},
          Case{ClothesPartType::Accessory, {"Arms"}, true}}) {
        SCOPED_TRACE(engine::FieldCodec<ClothesPartType>::NameOf(c.other) + std::string(" hides ") +
                     c.otherHides.front());
        // The model hands out its presets as read-only, but this test needs to choose what a
        // garment hides, so the const is cast away.
        auto& presets =
            const_cast<std::vector<PlayerGenderCustomization::ClothPreset>&>(*male->getPresetArray(c.other));
        // The edit stays in the model for later rows. That does no harm, as a row takes its
        // garment off at the end, and the second row for trousers overwrites what the first one
        // set.
        presets[1].hideParts = c.otherHides;
        // The model takes preset indexes directly, with -1 for none. The running counter of the
        // player's record is not used at this level.
        male->SetElementByIndex(c.other, 1);
        male->SetElementByIndex(ClothesPartType::TShirt, 2);  // hides arms and legs
        EXPECT_FALSE(PartShown(male, "Arms"));
        male->SetElementByIndex(ClothesPartType::TShirt, -1);
        EXPECT_EQ(PartShown(male, "Arms"), c.armsShown);
        EXPECT_EQ(AnchorMesh(male, ClothesPartType::TShirt), nullptr);
        EXPECT_EQ(male->clothesActiveIndexes[ClothesPartType::TShirt], -1);
        // With the shirt already off, the other garment was the last that could hide anything.
        // Taking it off must show both parts, whichever kind it was.
        male->SetElementByIndex(c.other, -1);
        EXPECT_TRUE(PartShown(male, "Arms")) << "nothing hides them any more";
        EXPECT_TRUE(PartShown(male, "Legs"));
    }
}

// The shirts are swapped directly, without taking one off in between. Parts hidden by the old one
// must therefore be shown again before the new one hides its own.
TEST_F(CustomizationTest, ChangingShirtsShowsWhatTheOldOneHidAndHidesWhatTheNewOneCovers) {
    MakePlayer();
    male->SetElementByIndex(ClothesPartType::TShirt, 2);  // arms and legs
    male->SetElementByIndex(ClothesPartType::TShirt, 1);  // nothing
    EXPECT_TRUE(PartShown(male, "Arms"));
    EXPECT_TRUE(PartShown(male, "Legs"));
    male->SetElementByIndex(ClothesPartType::TShirt, 0);  // arms
    EXPECT_FALSE(PartShown(male, "Arms"));
    EXPECT_TRUE(PartShown(male, "Legs"));
    EXPECT_EQ(AnchorMesh(male, ClothesPartType::TShirt), PresetMesh(male, ClothesPartType::TShirt, 0));
}

TEST_F(CustomizationTest, APresetSetsGenderHeadSkinAndItsGarmentsAndLeavesOtherKinds) {
    MakePlayer();
    player->SetCurrentGender(PlayerGender::Female);
    player->SetCurrentGenderElementIndex(ClothesPartType::Hat, 1);
    player->SetCurrentGenderElementIndex(ClothesPartType::TShirt, 1);
    PlayerCustomizationPreset preset;
    preset.Gender = PlayerGender::Female;
    preset.SkinColor = PlayerSkinColor::Black;
    preset.GenderData.HeadIndex = 2;
    // The woman already wears a hat and a shirt. The shirt's element is changed where it stands
    // and the shoes are added at the end, which gives the order hat, shirt, shoes in the check
    // below.
    preset.GenderData.Elements = {{ClothesPartType::TShirt, 3}, {ClothesPartType::Shoes, 2}};
    player->ApplyPreset(preset);

    const PlayerCustomizationData& data = player->CurrentCustomizationData;
    EXPECT_EQ(data.SelectedSkinColor, PlayerSkinColor::Black);
    EXPECT_EQ(data.FemaleCustomizationData.HeadIndex, 2);
    EXPECT_EQ(data.FemaleCustomizationData.Elements,
              (std::vector<PlayerCustomizationElementData>{
                  {ClothesPartType::Hat, 1}, {ClothesPartType::TShirt, 3}, {ClothesPartType::Shoes, 2}}));
    // The stored values 3, 2 and 1 stand for presets 2, 1 and 0, one less each, as none takes the
    // first place in the round.
    EXPECT_EQ(AnchorMesh(female, ClothesPartType::TShirt), PresetMesh(female, ClothesPartType::TShirt, 2));
    EXPECT_EQ(AnchorMesh(female, ClothesPartType::Shoes), PresetMesh(female, ClothesPartType::Shoes, 1));
    EXPECT_EQ(AnchorMesh(female, ClothesPartType::Hat), PresetMesh(female, ClothesPartType::Hat, 0));
    EXPECT_EQ(StoredText(), data.ToJson());
}

TEST_F(CustomizationTest, ALevelNumberAlwaysDrawsTheSameLookAndTheHatIsNotDrawn) {
    MakePlayer();
    // Both genders get the same hat because the draw may choose either. Whichever it is, the hat's
    // index must still be 1 afterwards.
    player->SetCurrentGenderElementIndex(ClothesPartType::Hat, 1);
    player->SetCurrentGender(PlayerGender::Female);
    player->SetCurrentGenderElementIndex(ClothesPartType::Hat, 1);
    auto* host = scene.CreateGameObject("Host")->AddComponent<Classes::Impl::Characters::PlayerHost>();
    host->CurrentLevelNumber = [] { return 7; };

    player->RandomizeCustomization(true);
    // This is a copy, as the draws further down overwrite the player's record.
    const PlayerCustomizationData first = player->CurrentCustomizationData;
    PlayerGenderCustomization* model = first.SelectedGender == PlayerGender::Female ? female : male;
    const Look firstLook = LookOf(model);
    EXPECT_EQ(player->GetCurrentGenderElementIndex(ClothesPartType::Hat, false), 1);
    EXPECT_EQ(StoredText(), first.ToJson());
    const auto& elements = player->CurrentGenderData().Elements;
    // The hat's element was there first and stays at position 0, followed by the four drawn kinds.
    // The loop therefore starts at 1, and a drawn index may be -1 or any position in the preset
    // list.
    ASSERT_EQ(elements.size(), 5u);
    for (size_t i = 1; i < elements.size(); ++i) {
        EXPECT_GE(elements[i].Index, -1);
        EXPECT_LT(elements[i].Index, static_cast<int>(model->getPresetArray(elements[i].PartType)->size()));
    }

    // Other draws and another look in between change nothing about level 7.
    for (int i = 0; i < 10; ++i) engine::Random::value();
    player->RandomizeCustomization(false);
    player->SetCurrentHeadIndex(player->GetCurrentHeadIndex(false) + 1);
    player->RandomizeCustomization(true);
    const PlayerCustomizationData& again = player->CurrentCustomizationData;
    EXPECT_EQ(again.SelectedGender, first.SelectedGender);
    EXPECT_EQ(again.SelectedSkinColor, first.SelectedSkinColor);
    // Only the data of the chosen gender is compared. The free draw may have changed the other
    // gender's, and the level's draw does not bring that back.
    EXPECT_EQ(player->CurrentGenderData(), first.SelectedGender == PlayerGender::Female
                                               ? first.FemaleCustomizationData
                                               : first.MaleCustomizationData);
    EXPECT_EQ(LookOf(model), firstLook);
}

}  // namespace
}  // namespace tipsy::test
