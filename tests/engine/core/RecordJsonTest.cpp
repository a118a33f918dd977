// A record's compact JSON text through its field table: order, nesting, enumerations by name or by number,
// defaults for what the text leaves out, and refusals that name the place.
#include "engine/core/RecordJson.h"

#include <gtest/gtest.h>

namespace {

// The gap between 0 and 5 leaves numbers such as 1 that belong to no enumerator, so their refusal
// can be tested.
enum class Tint { Red = 0, Blue = 5 };
enum class Shape { Round = 0, Square = 1 };

struct Inner {
    std::int32_t Count = 1;
    std::vector<std::string> Tags;
    static void Describe(engine::FieldTable<Inner>& t) {
        t.Field("Count", &Inner::Count);
        t.Field("Tags", &Inner::Tags);
    }
    bool operator==(const Inner&) const = default;
};

struct Outer {
    Shape Form = Shape::Round;
    Inner Nested;
    Tint Colour = Tint::Red;
    static void Describe(engine::FieldTable<Outer>& t) {
        t.Field("Form", &Outer::Form);
        t.Field("Nested", &Outer::Nested);
        t.Field("Colour", &Outer::Colour);
    }
    bool operator==(const Outer&) const = default;
};

}  // namespace

TIPSY_ENUM_NAMES(Tint, {Tint::Red, "Red"}, {Tint::Blue, "Blue"});
// Tint alone is marked as an integer: Blue is written as 5 and read from 5 or "Blue". Shape has
// only its names, so Square is written as "Square" and the number 1 is refused for it.
TIPSY_ENUM_AS_INTEGER(Tint);
TIPSY_ENUM_NAMES(Shape, {Shape::Round, "Round"}, {Shape::Square, "Square"});

namespace engine {
namespace {

TEST(RecordJson, WritesFieldsInTableOrderWithoutWhiteSpace) {
    Outer o{Shape::Square, {3, {"a", "b"}}, Tint::Blue};
    EXPECT_EQ(RecordToJson(o), R"({"Form":"Square","Nested":{"Count":3,"Tags":["a","b"]},"Colour":5})");
    std::vector<std::string> errors;
    // Reading back yields an optional, and an empty one never equals a record, so a failed read
    // fails here too.
    EXPECT_EQ(RecordFromJson<Outer>(RecordToJson(o), "o", errors), o);
}

TEST(RecordJson, AnIntegerEnumerationReadsItsNumbersAndItsNamesAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<Tint> read;
    };
    // 5.0 is refused although it equals 5 in value: a number has to be written as an integer. In
    // the last case the refusal concerns Form, so Colour's result is empty as well.
    for (Case c : {Case{R"({"Colour":5})", Tint::Blue}, Case{R"({"Colour":"Blue"})", Tint::Blue},
                   Case{R"({"Colour":0})", Tint::Red}, Case{R"({"Colour":1})", std::nullopt},
                   Case{R"({"Colour":5.0})", std::nullopt}, Case{R"({"Form":1})", std::nullopt}}) {
        std::vector<std::string> errors;
        auto o = RecordFromJson<Outer>(c.text, "o", errors);
        ASSERT_EQ(o.has_value(), c.read.has_value()) << c.text;
        if (o) {
            EXPECT_EQ(o->Colour, *c.read) << c.text;
        } else {
            EXPECT_EQ(errors.size(), 1u) << c.text;
        }
    }
    std::vector<std::string> errors;
    RecordFromJson<Outer>(R"({"Colour":1})", "o", errors);
    // The message starts with the name given to the call, then the path of the field, then the
    // accepted values.
    EXPECT_EQ(errors, (std::vector<std::string>{"o: /Colour: expected one of Red (0), Blue (5), got 1"}));
}

TEST(RecordJson, LeftOutFieldsKeepDefaultsAndBadTextsAreRefused) {
    std::vector<std::string> errors;
    auto o = RecordFromJson<Outer>(R"({"Nested":{"Tags":["x"]}})", "o", errors);
    ASSERT_TRUE(o);
    // Only Tags was given, so Count inside the same nested record keeps its 1.
    EXPECT_EQ(*o, (Outer{Shape::Round, {1, {"x"}}, Tint::Red}));

    // In turn: no text, a cut-off object, a number where a record belongs, an array where the
    // nested record belongs, and a key that no field has.
    for (const char* text : {"", "{", "3", R"({"Nested":[]})", R"({"Size":2})"}) {
        errors.clear();
        EXPECT_FALSE(RecordFromJson<Outer>(text, "o", errors)) << text;
        ASSERT_EQ(errors.size(), 1u) << text;
        // A search limited to position 0 matches only a prefix, so this fails if the name stands
        // anywhere else.
        EXPECT_EQ(errors[0].rfind("o: ", 0), 0u) << errors[0];
    }
}

}  // namespace
}  // namespace engine
