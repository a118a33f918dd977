// The dressing screen's rows: their labels from the player's customization, and the previous and next
// buttons that step it.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/game/characters/BodyModelKit.h"
#include "ui/customization/UICustomization.h"

using namespace Classes::UI;
using Target = UICustomizationSlider::CustomizationTarget;
using tipsy::test::ClothesPartType;
using tipsy::test::PlayerGender;

namespace {

// Every test starts with a player from the base fixture and seven rows parented under one screen.
// The rows share that player, so a click on one can change what another has to show.
class UICustomizationTest : public tipsy::test::CustomizationTest {
protected:
    void SetUp() override {
        MakePlayer();
        screen = scene.CreateGameObject("Customization")->AddComponent<UICustomization>();
        gender = AddRow(Target::Gender);
        skin = AddRow(Target::SkinColor);
        head = AddRow(Target::Head);
        hat = AddRow(Target::ClothElement, ClothesPartType::Hat);
        shirt = AddRow(Target::ClothElement, ClothesPartType::TShirt);
        glasses = AddRow(Target::ClothElement, ClothesPartType::Accessory);
        pants = AddRow(Target::ClothElement, ClothesPartType::Pants);
    }
    UICustomizationSlider* AddRow(Target target, ClothesPartType slot = ClothesPartType::Hat) {
        // The slot matters only to ClothElement rows. The gender, skin and head rows keep the
        // default Hat, and their labels do not depend on it.
        engine::GameObject* go = scene.CreateGameObject("Row", screen->transform());
        auto* row = go->AddComponent<UICustomizationSlider>();
        row->Target = target;
        row->ClothElement = slot;
        row->Text = go->AddComponent<engine::Text>();
        return row;
    }
    // Reads the text on display, unlike the row's own Label(), which works the label out afresh. A
    // row that was not refreshed shows up as a difference between the two.
    static std::string Label(const UICustomizationSlider* row) { return row->Text->text; }

    UICustomization* screen = nullptr;
    UICustomizationSlider *gender = nullptr, *skin = nullptr, *head = nullptr, *hat = nullptr, *shirt = nullptr,
                          *glasses = nullptr, *pants = nullptr;
};

TEST_F(UICustomizationTest, TheRowsReadTheLookWithSlotNamesAndNumbersFromOne) {
    // For clothes, index 0 means nothing worn and 1 is the first item, so shirt index 1 reads
    // "Shirt 1". Heads have no empty choice, so head index 1 reads "Head 2".
    player->SetCurrentGenderElementIndex(ClothesPartType::Hat, 0);
    player->SetCurrentGenderElementIndex(ClothesPartType::TShirt, 1);
    player->SetCurrentGenderElementIndex(ClothesPartType::Accessory, 1);
    player->SetCurrentGenderElementIndex(ClothesPartType::Pants, 2);
    player->SetCurrentHeadIndex(1);
    // The look was set on the player directly, not through a row's click, so the labels have to be
    // refreshed by hand.
    screen->InvalidateAll();
    EXPECT_EQ(Label(gender), "Male");
    EXPECT_EQ(Label(skin), "White");
    EXPECT_EQ(Label(head), "Head 2");
    EXPECT_EQ(Label(hat), "No Hat");
    EXPECT_EQ(Label(shirt), "Shirt 1");
    EXPECT_EQ(Label(glasses), "Glass 1");
    EXPECT_EQ(Label(pants), "Pants 2");

    // 9 is a target that has no label of its own, which puts the row on its fallback text.
    pants->Target = static_cast<Target>(9);
    pants->Invalidate();
    EXPECT_EQ(Label(pants), "undefined");
}

TEST_F(UICustomizationTest, NextAndPreviousOnTheGenderAndSkinRowsFlipAndTwoClicksRestore) {
    struct Case {
        UICustomizationSlider* Row;
        bool Next;
        const char* After;
    };
    // The cases run in order on one player, each starting from what the last one left: Male,
    // Female, Male, Female, Male, then White, Black, White. Reordering them changes the expected
    // labels.
    for (const Case& c : {Case{gender, true, "Female"}, Case{gender, true, "Male"}, Case{gender, false, "Female"},
                          Case{gender, false, "Male"}, Case{skin, true, "Black"}, Case{skin, false, "White"}}) {
        if (c.Next)
            c.Row->OnNextClick();
        else
            c.Row->OnPrevClick();
        EXPECT_EQ(Label(c.Row), c.After);
    }
    EXPECT_EQ(player->GetCurrentGender(), PlayerGender::Male);
}

TEST_F(UICustomizationTest, SteppingOneRowRefreshesEveryRow) {
    screen->InvalidateAll();
    // The first click lands on index 0 and not on 1, so it takes two clicks to reach "Hat 1".
    hat->OnNextClick();
    EXPECT_EQ(Label(hat), "No Hat") << "stored 0 is the first none of the hats";
    hat->OnNextClick();
    EXPECT_EQ(Label(hat), "Hat 1");
    head->OnPrevClick();
    EXPECT_EQ(Label(head), "Head 3");
    // The marker goes on a row that is not clicked, so only a refresh set off by the gender row
    // can replace it. The new hat label depends on the other gender's look, hence the check is
    // only that the marker is gone.
    hat->Text->text = "stale";
    gender->OnNextClick();
    EXPECT_EQ(Label(gender), "Female");
    EXPECT_NE(Label(hat), "stale") << "the hat row follows the gender row's change";
}

TEST_F(UICustomizationTest, RandomizeRelabelsEveryRowAtOnce) {
    bool anyChange = false;
    screen->InvalidateAll();
    std::vector<std::string> before;
    for (auto* row : {gender, skin, head, hat, shirt, glasses, pants}) before.push_back(Label(row));
    // A random look may happen to equal the starting one, so up to five rolls are allowed and the
    // loop stops at the first that differs. The label check inside holds for every roll, changed
    // or not.
    for (int i = 0; i < 5 && !anyChange; ++i) {
        screen->OnRandomizeClick();
        for (auto* row : {gender, skin, head, hat, shirt, glasses, pants}) {
            std::string fresh = row->Label();
            EXPECT_EQ(Label(row), fresh) << "every label follows the new look";
        }
        std::vector<std::string> after;
        for (auto* row : {gender, skin, head, hat, shirt, glasses, pants}) after.push_back(Label(row));
        anyChange = after != before;
    }
    EXPECT_TRUE(anyChange);
}

}  // namespace
