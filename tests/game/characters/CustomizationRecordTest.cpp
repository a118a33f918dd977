// The customization record's JSON text: the exact stored form, reading it back, defaults for fields the text
// leaves out, and texts that are refused with the place of the fault.
#include <gtest/gtest.h>

#include "game/characters/PlayerCustomizationData.h"

namespace Classes::Impl::Characters {
namespace {

using ClothesPartType = PlayerGenderCustomization::ClothesPartType;

// Pins the stored text character for character, so renaming or reordering a field, or renumbering
// an enumeration, fails here. The same text is then read back and must give the starting record.
TEST(CustomizationRecord, IsStoredAsCompactJsonWithFieldsInOrderAndEnumerationsAsNumbers) {
    PlayerCustomizationData data;
    // TShirt (1) stands before Hat (0) to show that elements keep their list order and are not
    // sorted. The Hat entry is zero in both fields and must still be written out.
    data.MaleCustomizationData.Elements = {{ClothesPartType::TShirt, 2}, {ClothesPartType::Hat, 0}};
    data.MaleCustomizationData.HeadIndex = 3;
    data.SelectedGender = PlayerGender::Male;
    data.SelectedSkinColor = PlayerSkinColor::Black;
    const std::string text =
        R"({"MaleCustomizationData":{"Elements":[{"PartType":1,"Index":2},{"PartType":0,"Index":0}],"HeadIndex":3},)"
        R"("FemaleCustomizationData":{"Elements":[],"HeadIndex":0},"SelectedGender":0,"SelectedSkinColor":1})";
    EXPECT_EQ(data.ToJson(), text);

    std::vector<std::string> errors;
    // An empty result does not equal a record, so this one comparison catches both a refusal and a
    // wrongly read value.
    EXPECT_EQ(PlayerCustomizationData::FromJson(text, errors), data);
    EXPECT_TRUE(errors.empty());
}

TEST(CustomizationRecord, APresetHasTheSameForm) {
    PlayerCustomizationPreset preset;
    // The negative index has to survive the round trip, so indices must stay signed.
    preset.GenderData.Elements = {{ClothesPartType::Accessory, -2}};
    preset.Gender = PlayerGender::Female;
    const std::string text =
        R"({"GenderData":{"Elements":[{"PartType":4,"Index":-2}],"HeadIndex":0},"Gender":1,"SkinColor":0})";
    EXPECT_EQ(preset.ToJson(), text);
    std::vector<std::string> errors;
    EXPECT_EQ(PlayerCustomizationPreset::FromJson(text, errors), preset);
}

TEST(CustomizationRecord, FieldsTheTextLeavesOutKeepTheirDefaults) {
    std::vector<std::string> errors;
    // The fields come in another order than ToJson writes them, and the nested object is only
    // partly filled, so defaults must apply inside it too.
    auto data = PlayerCustomizationData::FromJson(
        R"({"SelectedSkinColor":1,"FemaleCustomizationData":{"HeadIndex":2}})", errors);
    ASSERT_TRUE(data) << (errors.empty() ? "" : errors.front());
    PlayerCustomizationData expected;
    expected.SelectedSkinColor = PlayerSkinColor::Black;
    expected.FemaleCustomizationData.HeadIndex = 2;
    EXPECT_EQ(*data, expected);
    EXPECT_EQ(PlayerCustomizationData::FromJson("{}", errors), PlayerCustomizationData{});
}

TEST(CustomizationRecord, TextsThatAreNoRecordAreRefusedWithThePlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each case fails a different check: parsing, the kind of the root, an enumeration name, an
    // enumeration number, a fraction and the integer range. 4294967296 is 2^32, which would become
    // 0 if cut to 32 bits, so it must be refused rather than read as a valid index.
    for (Case c : {
             Case{"", "record: not valid JSON"},
             Case{"null", "record: expected an object, got null"},
             Case{R"({"SelectedGender":"Nobody"})",
                  "record: /SelectedGender: expected one of Male (0), Female (1), got string \"Nobody\""},
             Case{R"({"MaleCustomizationData":{"Elements":[{"PartType":5}]}})",
                  "record: /MaleCustomizationData/Elements/0/PartType: expected one of Hat (0), TShirt (1), "
                  "Pants (2), Shoes (3), Accessory (4), got 5"},
             Case{R"({"MaleCustomizationData":{"HeadIndex":1.5}})",
                  "record: /MaleCustomizationData/HeadIndex: expected an integer, got 1.5"},
             Case{R"({"MaleCustomizationData":{"HeadIndex":4294967296}})",
                  "record: /MaleCustomizationData/HeadIndex: expected an integer from -2147483648 to "
                  "2147483647"},
         }) {
        std::vector<std::string> errors;
        EXPECT_FALSE(PlayerCustomizationData::FromJson(c.text, errors, "record")) << c.text;
        // One bad value gives exactly one message. The test stops here otherwise, because the next
        // line reads the first entry.
        ASSERT_EQ(errors.size(), 1u) << c.text;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test and any further detail after the expected words is accepted.
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
    }
}

TEST(CustomizationRecord, MemberNamesAreReadTooSoTemplatesCanSpellThemOut) {
    std::vector<std::string> errors;
    auto preset = PlayerCustomizationPreset::FromJson(
        R"({"GenderData":{"Elements":[{"PartType":"Shoes","Index":1}]},"Gender":"Female","SkinColor":"Black"})",
        errors);
    ASSERT_TRUE(preset) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(preset->Gender, PlayerGender::Female);
    EXPECT_EQ(preset->SkinColor, PlayerSkinColor::Black);
    EXPECT_EQ(preset->GenderData.Elements.front().PartType, ClothesPartType::Shoes);
    // Names are accepted only on the way in: "Shoes" is written back as 3, and the missing
    // HeadIndex appears as 0.
    EXPECT_EQ(
        preset->ToJson(),
        R"({"GenderData":{"Elements":[{"PartType":3,"Index":1}],"HeadIndex":0},"Gender":1,"SkinColor":1})");
}

}  // namespace
}  // namespace Classes::Impl::Characters
