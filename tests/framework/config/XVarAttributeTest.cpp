// The attributes as field-table flags: what each constructor sets, the length warning on remote names, and
// the derived remote and console names.
#include "framework/config/XVarAttribute.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/config/XConsoleActionAttribute.h"
#include "framework/config/XConsoleVarAttribute.h"
#include "tests/framework/config/TunedComponents.h"

namespace Classes::Core::Config {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Each case gives the expected flags by name, and members left out of the braces keep the
// FieldFlags defaults, so a constructor that set something extra would show up as a mismatch.
TEST(XVarAttribute, ConstructorsSetTheFlagsTheFieldCarries) {
    struct Case {
        const char* Name;
        XVarAttribute Attribute;
        engine::FieldFlags Expected;
    };
    // The provider case shows how the provider travels: ApplyTo stores the enum as a plain number,
    // so Analytics is expected as 2 in the flags.
    const Case cases[] = {
        {"remote name",
         XVarAttribute("p_smooth"),
         {.IsRemote = true, .RemoteKey = "p_smooth", .IsConsole = true}},
        {"four values",
         XVarAttribute(true, false, "", "Cam.Fov"),
         {.IsRemote = true, .IsConsole = false, .ConsoleName = "Cam.Fov"}},
        {"provider by name",
         XVarAttribute("ab_group").WithRemoteProviderType(XVarRemoteProviderType::Analytics),
         {.IsRemote = true, .RemoteKey = "ab_group", .Provider = 2, .IsConsole = true}},
        {"console only",
         XConsoleVarAttribute("Player.Health"),
         {.IsConsole = true, .ConsoleName = "Player.Health"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        engine::FieldFlags flags;
        flags.IsConsoleAction = true;  // not the attribute's to change
        // ApplyTo writes into the caller's flags instead of returning new ones, which is why a
        // flag set beforehand can show whether it touches more than its own members.
        c.Attribute.ApplyTo(flags);
        EXPECT_EQ(flags.IsRemote, c.Expected.IsRemote);
        EXPECT_EQ(flags.RemoteKey, c.Expected.RemoteKey);
        EXPECT_EQ(flags.Provider, c.Expected.Provider);
        EXPECT_EQ(flags.IsConsole, c.Expected.IsConsole);
        EXPECT_EQ(flags.ConsoleName, c.Expected.ConsoleName);
        EXPECT_TRUE(flags.IsConsoleAction);

        // The way back: FromFlags has to rebuild all five attribute members from the flags alone.
        // A member added to the attribute needs a line here as well as one above, or its loss on
        // the round trip goes unseen.
        XVarAttribute back = XVarAttribute::FromFlags(flags);
        EXPECT_EQ(back.IsRemoteVar, c.Attribute.IsRemoteVar);
        EXPECT_EQ(back.IsConsoleVar, c.Attribute.IsConsoleVar);
        EXPECT_EQ(back.CustomRemoteVarName, c.Attribute.CustomRemoteVarName);
        EXPECT_EQ(back.CustomConsoleVarName, c.Attribute.CustomConsoleVarName);
        EXPECT_EQ(back.RemoteProviderType, c.Attribute.RemoteProviderType);
    }
}

TEST(XVarAttribute, WarnsOnceAboutRemoteNamesLongerThanTwelveCharacters) {
    // The capture has to exist before the attributes are made, because the warning is logged while
    // the constructor runs.
    LogCapture log;
    // Both names are exactly 12 characters, the longest that passes without a warning, one through
    // each constructor.
    XVarAttribute twelve("drunk_fade_2");
    XVarAttribute alsoTwelve(true, true, "p_speed_idle", "");
    EXPECT_TRUE(log.Lines().empty());

    XVarAttribute thirteen("drunk_fade_23");
    XVarAttribute copy = thirteen;  // copies are the same attribute, not a new declaration
    // This key has 18 characters and still adds no line, so FromFlags must not go through the
    // check that a declaration goes through.
    XVarAttribute::FromFlags(engine::FieldFlags{.IsRemote = true, .RemoteKey = "rebuilt_from_flags"});
    // An assert rather than an expect, since the next lines index the first entry and need it to
    // be there.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].Text, "XConfig remote var name len > 12 (drunk_fade_23)");
    EXPECT_EQ(copy.CustomRemoteVarName, "drunk_fade_23") << "the long name is used as given";

    // Through a field table: the warning comes when the table is built, with the four-value constructor too.
    log.Clear();
    engine::FieldTable<config_test::TuningRecord> t;
    XVar(t.Field("Speed", &config_test::TuningRecord::Speed),
         XVarAttribute(true, true, "a_very_long_key", ""));
    // The name has 15 characters. A count of one also shows that handing the attribute through
    // XVar into the table does not repeat the warning.
    EXPECT_EQ(log.Count("XConfig remote var name len > 12 (a_very_long_key)"), 1);
    EXPECT_EQ(t.fields[0]->Flags.RemoteKey, "a_very_long_key");
}

TEST(XVarAttribute, DerivesNamesFromTheClassAndMemberWhenNoneIsGiven) {
    engine::FieldTable<config_test::TuningRecord> t;
    // Two empty names mean that none is given, so the names have to be derived when they are asked
    // for.
    XVar(t.Field("Speed", &config_test::TuningRecord::Speed), XVarAttribute(true, true, "", ""));
    // This is a reference into the table, so t has to stay alive as long as speed is used.
    const engine::FieldAccessor& speed = *t.fields[0];

    XVarAttribute derived(true, true, "", "");
    // The remote name takes its member part from the accessor, giving "GameController" + "." +
    // "Speed", while the console name takes the member as text and so works for a name that is not
    // in this table.
    EXPECT_EQ(derived.GetRemoteVarName("GameController", speed), "GameController.Speed");
    EXPECT_EQ(derived.GetConsoleVarCategoryAndName("GameController", "CurrentLevelNumber"),
              "GameController.CurrentLevelNumber");
    // Given names replace the whole derived name, class part included, and the class and member
    // arguments then have no influence on the result.
    XVarAttribute custom(true, true, "gc_speed_of_everything", "Speeds.Game");
    EXPECT_EQ(custom.GetRemoteVarName("GameController", speed), "gc_speed_of_everything");
    EXPECT_EQ(custom.GetConsoleVarCategoryAndName("GameController", "Speed"), "Speeds.Game");
}

TEST(XVarAttribute, ComponentTablesCarryTheDeclaredFlags) {
    const engine::FieldList& fields = engine::FieldsOf<config_test::Tuned>();
    // Returns a copy of the field's flags. The name has to be in the table, because the lookup
    // result is dereferenced without a check.
    auto flags = [&](const char* name) { return engine::FindField(fields, name)->Flags; };
    EXPECT_TRUE(flags("Order").IsRemote);
    // An empty key on a remote field is not an error: it leaves the name to be derived from class
    // and member.
    EXPECT_EQ(flags("Order").RemoteKey, "");
    EXPECT_FALSE(flags("Order").IsConsole);
    EXPECT_EQ(flags("Order").Provider, static_cast<int>(XVarRemoteProviderType::Service));
    EXPECT_FALSE(flags("ConsoleOnly").IsRemote);
    EXPECT_TRUE(flags("ConsoleOnly").IsConsole);
    EXPECT_FALSE(flags("Plain").IsRemote);
    EXPECT_FALSE(flags("Plain").IsConsole);
    const engine::FieldAccessor* reset = engine::FindField(fields, "Reset");
    // Asserted because the accessor is dereferenced right after.
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->IsAction());
    EXPECT_TRUE(reset->Flags.IsConsoleAction);
    // The subclass lists its base's variables first, then its own.
    const engine::FieldList& plus = engine::FieldsOf<config_test::TunedPlus>();
    EXPECT_EQ(plus.front()->Name, "MaxHealth");
    EXPECT_EQ(plus.back()->Name, "Extra");
}

}  // namespace
}  // namespace Classes::Core::Config
