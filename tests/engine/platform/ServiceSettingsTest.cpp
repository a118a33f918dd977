// The service settings: the bundled file, the data directory's file over it, command-line overrides over
// both.
#include "engine/platform/ServiceSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

using tipsy::test::TempDirectory;

class ServiceSettingsTest : public testing::Test {
protected:
    // The initializer runs before the body, so the old content root is saved before the body
    // replaces it.
    ServiceSettingsTest() : previousContent(AssetDatabase::ContentRoot()) {
        AssetDatabase::SetContentRoot(content.Path());
        DataDirectory::SetOverride(data.Path());
        // Write does not create directories, so the parent of the bundled file has to exist. The
        // user's file lies directly in the data directory and needs none.
        std::filesystem::create_directories(content / "config");
    }
    // The body of a destructor runs before the members are destroyed, so the static settings stop
    // pointing at the two temp directories before those objects go. The overrides are static as
    // well and would otherwise reach the next test.
    ~ServiceSettingsTest() override {
        ServiceSettings::ClearOverrides();
        DataDirectory::SetOverride("");
        AssetDatabase::SetContentRoot(previousContent);
    }
    // Replaces the content of an existing file. The temporary stream closes with the statement, so
    // the text can be read back as soon as this returns.
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path) << text;
    }

    std::filesystem::path previousContent;
    TempDirectory content, data;
    LogCapture log;
};

TEST_F(ServiceSettingsTest, DataDirectoryFileAndOverridesWinInThatOrder) {
    Write(
        content / "config/services.json",
        R"({"remote_config_url": "http://bundled", "analytics_config_url": "http://bundled-a", "remote_config_timeout_ms": 5000, "ca_cert_file": ""})");
    Write(data / "services.json",
          R"({"analytics_config_url": "http://user-a", "remote_config_timeout_ms": 900})");
    ServiceSettings::SetOverride("remote_config_timeout_ms", "200");
    // The form with one argument splits "key=value" and reports whether it could; the form above
    // takes the key and value apart already.
    EXPECT_TRUE(ServiceSettings::SetOverride("ca_cert_file=/etc/local-ca.pem"));

    ServiceSettings s = ServiceSettings::Current();
    EXPECT_EQ(s.Get("remote_config_url"), "http://bundled");
    EXPECT_EQ(s.Get("analytics_config_url"), "http://user-a");
    // The bundled file says 5000, the user's file 900 and the override 200, and the last one wins.
    // The 5000 passed here is a fallback for a missing or bad value.
    EXPECT_EQ(s.GetMilliseconds("remote_config_timeout_ms", 5000), 200);
    EXPECT_EQ(s.Get("ca_cert_file"), "/etc/local-ca.pem");
    EXPECT_EQ(s.Get("missing", "fallback"), "fallback");
    EXPECT_TRUE(log.Lines().empty());

    // Clearing the overrides uncovers the layer below, so the next read gives the 900 of the
    // user's file and not the bundled 5000.
    ServiceSettings::ClearOverrides();
    EXPECT_EQ(ServiceSettings::Current().GetMilliseconds("remote_config_timeout_ms", 5000), 900);
}

TEST_F(ServiceSettingsTest, BadFilesAndValuesAreReportedAndSkipped) {
    // Only the value of the wrong type is skipped, and the other key in this file still counts.
    // The user's file below does not parse, so it is ignored as a whole.
    Write(content / "config/services.json",
          R"({"remote_config_url": ["http://x"], "analytics_config_url": "http://a"})");
    Write(data / "services.json", "{not json");
    // An empty key is refused here, and the next line is refused because it has no "=" at all.
    EXPECT_FALSE(ServiceSettings::SetOverride("=http://nowhere"));
    EXPECT_FALSE(ServiceSettings::SetOverride("remote_config_url"));
    ServiceSettings::SetOverride("remote_config_timeout_ms", "soon");

    ServiceSettings s = ServiceSettings::Current();
    // A skipped value behaves like a missing key, so Get returns its default, the empty string.
    EXPECT_EQ(s.Get("remote_config_url"), "");
    EXPECT_EQ(s.Get("analytics_config_url"), "http://a");
    // The override is judged when it is read as a number, since the message names the fallback
    // that this call supplies.
    EXPECT_EQ(s.GetMilliseconds("remote_config_timeout_ms", 5000), 5000);

    EXPECT_TRUE(log.Contains((content / "config/services.json").string() +
                             ": /remote_config_url: expected a string or a number, got list [\"http://x\"]"));
    EXPECT_TRUE(log.Contains((data / "services.json").string() +
                             ": expected a JSON object of service settings; the file is ignored"));
    EXPECT_TRUE(log.Contains("service setting \"=http://nowhere\": expected key=value"));
    EXPECT_TRUE(
        log.Contains("service setting remote_config_timeout_ms: expected a positive whole number of "
                     "milliseconds, got \"soon\"; using 5000"));
}

TEST_F(ServiceSettingsTest, EachProblemIsReportedOnceHoweverManyServicesReadTheSettings) {
    Write(content / "config/services.json", R"({"remote_config_url": ["http://x"]})");
    Write(data / "services.json", "{not json");
    ServiceSettings::SetOverride("remote_config_timeout_ms", "soon");
    // These are only the beginnings of the messages, long enough to tell the three problems apart
    // when counting.
    const std::string bundledLine =
        (content / "config/services.json").string() + ": /remote_config_url: expected a string or a number";
    const std::string userLine = (data / "services.json").string() + ": expected a JSON object";
    const std::string timeoutLine = "service setting remote_config_timeout_ms: expected a positive whole";

    // Both remote configuration services read them as they start.
    for (int service = 0; service < 2; ++service)
        EXPECT_EQ(ServiceSettings::Current().GetMilliseconds("remote_config_timeout_ms", 5000), 5000);
    EXPECT_EQ(log.Count(bundledLine), 1);
    EXPECT_EQ(log.Count(userLine), 1);
    // The bad override is read twice in the loop but reported once, just like the problems in the
    // files.
    EXPECT_EQ(log.Count(timeoutLine), 1);

    // A file that changes is read, and its problems reported, afresh.
    Write(data / "services.json", "[]");
    ServiceSettings::Current();
    EXPECT_EQ(log.Count(userLine), 2);
    // The bundled file did not change, yet its problem is reported again: a change in one file
    // leads to both being read afresh.
    EXPECT_EQ(log.Count(bundledLine), 2);
    // A second SetOverride for the same key replaces the first, so the bad "soon" no longer
    // counts.
    ServiceSettings::SetOverride("remote_config_timeout_ms", "900");
    EXPECT_EQ(ServiceSettings::Current().GetMilliseconds("remote_config_timeout_ms", 5000), 900);
}

// This test does not use the fixture, because it has to read the real content root and the fixture
// would put an empty temp directory in its place.
TEST(ServiceSettingsBundle, ShipsWithoutAnyUrl) {
    // Nothing may reach the network unless someone configures a URL.
    TempDirectory data;
    // An empty data directory keeps a services.json of the user running the test from adding URLs
    // to the result.
    DataDirectory::SetOverride(data.Path());
    // A missing file would also give empty strings below, so the test first makes sure that the
    // file is there.
    ASSERT_TRUE(std::filesystem::exists(AssetDatabase::Resolve("config/services.json")));
    ServiceSettings s = ServiceSettings::Current();
    // s holds what was read, so the override can be reset before the checks.
    DataDirectory::SetOverride("");
    EXPECT_EQ(s.Get("remote_config_url"), "");
    EXPECT_EQ(s.Get("analytics_config_url"), "");
}

}  // namespace
}  // namespace engine
