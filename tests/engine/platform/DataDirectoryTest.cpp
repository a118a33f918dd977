// Where the data directory is found, in order of precedence, and that it is created.
#include "engine/platform/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

using tipsy::test::TempDirectory;

// Sets or unsets an environment variable for one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name(name) {
        // The old value is copied into a string before anything changes, because the pointer from
        // getenv may no longer be valid after setenv or unsetenv. If the variable was not set,
        // previous stays empty.
        if (const char* old = std::getenv(name)) previous = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // A variable that did not exist before is removed again rather than set to an empty string,
    // since the two can mean different things to the code that reads them.
    ~ScopedEnvironment() {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive this
    // object. The tests pass string literals.
    const char* name;
    std::optional<std::string> previous;
};

struct Case {
    const char* Name;
    bool Override;
    std::optional<std::string> Xdg;  // relative to the temp directory unless it starts with '!'
    std::string Expected;
};

class DataDirectoryTest : public testing::TestWithParam<Case> {
protected:
    TempDirectory dir;
    // The override is static and outlives the fixture, so without this reset the OverrideWins case
    // would decide the path in the cases after it.
    void TearDown() override { DataDirectory::SetOverride({}); }
};

TEST_P(DataDirectoryTest, ResolvesAndCreates) {
    const Case& c = GetParam();
    // With HOME inside the temp directory, the cases that fall back to it create their directories
    // there and not in the real home directory.
    ScopedEnvironment home("HOME", (dir / "home").string());
    std::optional<std::string> xdg = c.Xdg;
    // "xdg" becomes an absolute path under the temp directory here. "!relative/data" is passed
    // over and loses its mark on the next line, so the variable really holds the relative path
    // "relative/data". An empty string passes both lines unchanged, and nullopt unsets the
    // variable.
    if (xdg && !xdg->empty() && xdg->front() != '!') xdg = (dir / *xdg).string();
    if (xdg && !xdg->empty() && xdg->front() == '!') xdg = xdg->substr(1);
    ScopedEnvironment xdgHome("XDG_DATA_HOME", xdg);
    // Neither "override" nor "deep" exists yet, so Path() has to create the parent as well as the
    // last directory.
    if (c.Override) DataDirectory::SetOverride(dir / "override" / "deep");

    LogCapture log;
    const auto path = DataDirectory::Path();
    EXPECT_EQ(path, dir / c.Expected);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Precedence, DataDirectoryTest,
    testing::Values(Case{"OverrideWins", true, "xdg", "override/deep"},
                    Case{"XdgDataHome", false, "xdg", "xdg/tipsy"},
                    Case{"HomeWithoutXdg", false, std::nullopt, "home/.local/share/tipsy"},
                    Case{"EmptyXdgIsIgnored", false, "", "home/.local/share/tipsy"},
                    Case{"RelativeXdgIsIgnored", false, "!relative/data", "home/.local/share/tipsy"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

TEST(DataDirectory, ADirectoryThatCannotBeMadeIsNamedInAnError) {
    TempDirectory dir;
    // The temporary stream closes at the end of this statement, so the file is on disk before
    // Path() runs. No directory can be made beneath a regular file, whatever the permissions of
    // the user running the test.
    std::ofstream(dir / "blocker") << "a file";
    DataDirectory::SetOverride(dir / "blocker" / "tipsy");
    LogCapture log;
    const auto path = DataDirectory::Path();
    // The override is reset before the checks, because a failing ASSERT returns from the test and
    // would leave it set.
    DataDirectory::SetOverride({});
    EXPECT_EQ(path, dir / "blocker" / "tipsy");
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find((dir / "blocker" / "tipsy").string()), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace engine
