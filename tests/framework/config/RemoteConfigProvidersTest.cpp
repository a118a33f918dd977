// The two providers' conversions: the analytics texts (invariant numbers on any locale, boolean words in any
// case with blanks, decimal integers) and the service's typed values, with one line per unusable value.
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "framework/config/AnalyticsRemoteConfigProvider.h"
#include "framework/config/ServiceRemoteConfigProvider.h"
#include "tests/support/TempDirectory.h"

namespace Classes::Core::Config {
namespace {

using engine::LogCapture;
using tipsy::test::TempDirectory;

// Builds options whose one value source is a file written from the given JSON. The bundled flag
// picks the role of that file: analytics tests load it as shipped defaults, service tests as the
// cache of an earlier answer.
engine::RemoteConfigService::Options FromFiles(const TempDirectory& dir, const std::string& values,
                                               bool bundled) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before a provider opens it.
    std::ofstream(dir / "values.json") << values;
    engine::RemoteConfigService::Options o;
    // The name becomes the prefix of each reported line, so the texts the tests count in the log
    // must match it letter for letter.
    o.Name = bundled ? "Analytics remote config" : "Remote config service";
    (bundled ? o.DefaultsFile : o.CacheFile) = dir / "values.json";
    return o;
}

// The first letter of a key tells which getter the test mainly reads it with. Most values are JSON
// strings, as the SDK delivers texts; f_number, b_json, i_number and s_list are plain JSON values,
// which the same getters must also accept.
const char* kAnalyticsTexts = R"({
  "f_text": "0.25", "f_neg": "-1.5e-2", "f_comma": "0,25", "f_number": 0.1,
  "b_upper": "TRUE", "b_blank": " false ", "b_mixed": "fAlSe", "b_one": "1", "b_yes": "yes", "b_json": true,
  "i_frac": "12.5", "i_abc": "abc", "i_blank": " 42 ", "i_plus": "+7", "i_neg": "-8", "i_big": "9000000000",
  "i_number": 3, "l_big": "9000000000", "s_text": "hello", "s_list": [1, 2]
})";

TEST(AnalyticsRemoteConfigProvider, ReadsTheSdkTextsByTheirType) {
    TempDirectory dir;
    AnalyticsRemoteConfigProvider p(FromFiles(dir, kAnalyticsTexts, true));
    LogCapture log;
    EXPECT_TRUE(p.IsReady());

    // Each fallback differs from the stored value, so a match proves the text was parsed. The
    // comparison is exact: "-1.5e-2" has to round to the same float as the literal -0.015f.
    EXPECT_EQ(p.GetFloat("f_text", 1), 0.25f);
    EXPECT_EQ(p.GetFloat("f_neg", 1), -0.015f);
    EXPECT_EQ(p.GetFloat("f_comma", 1), 1.0f) << "a decimal comma is not the invariant format";
    EXPECT_EQ(p.GetFloat("f_number", 1), 0.1f);

    EXPECT_TRUE(p.GetBool("b_upper", false));
    EXPECT_FALSE(p.GetBool("b_blank", true));
    EXPECT_FALSE(p.GetBool("b_mixed", true));
    // Reading "1" with both fallbacks shows that the fallback comes back each time. "yes" is read
    // only with true, which alone would not show a refusal; the error total at the end does.
    EXPECT_TRUE(p.GetBool("b_one", true));
    EXPECT_FALSE(p.GetBool("b_one", false)) << "\"1\" is not a boolean word";
    EXPECT_TRUE(p.GetBool("b_yes", true));
    EXPECT_TRUE(p.GetBool("b_json", false));

    // "12.5" is refused, not cut to 12. "9000000000" lies above 2147483647, so GetInt keeps 3,
    // while the same digits fit GetLong below.
    EXPECT_EQ(p.GetInt("i_frac", 3), 3);
    EXPECT_EQ(p.GetInt("i_abc", 3), 3);
    EXPECT_EQ(p.GetInt("i_blank", 3), 42);
    EXPECT_EQ(p.GetInt("i_plus", 3), 7);
    EXPECT_EQ(p.GetInt("i_neg", 3), -8);
    EXPECT_EQ(p.GetInt("i_big", 3), 3) << "out of the 32-bit range";
    EXPECT_EQ(p.GetInt("i_number", 0), 3);
    EXPECT_EQ(p.GetLong("l_big", 0), 9000000000LL);
    EXPECT_EQ(p.GetLong("i_frac", 5), 5);

    EXPECT_EQ(p.GetString("s_text", "d"), "hello");
    // A value that is not a string comes back as its compact JSON text, without the blank after
    // the comma.
    EXPECT_EQ(p.GetString("s_list", "d"), "[1,2]");
    EXPECT_EQ(p.GetString("missing", "d"), "d");
    EXPECT_EQ(p.GetFloat("missing", 0.7f), 0.7f);
    EXPECT_TRUE(p.HasKey("missing")) << "the SDK answers every key";

    // One line per unusable text, however often it is read.
    EXPECT_EQ(p.GetInt("i_frac", 3), 3);
    // Three reads of i_frac, one of them through GetLong with fallback 5, leave a single line. It
    // quotes the fallback of the first read, 3.
    EXPECT_EQ(log.Count("Analytics remote config: \"i_frac\" is \"12.5\", not a decimal integer; keeping 3"),
              1);
    EXPECT_EQ(log.Count("Analytics remote config: \"b_one\" is \"1\", not true or false; keeping True"), 1);
    EXPECT_EQ(log.Count("Analytics remote config: \"b_one\" is \"1\", not true or false; keeping False"), 0)
        << "the same text of the same key is reported once";
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 6);  // f_comma, b_one, b_yes, i_frac, i_abc, i_big
}

// Sets a decimal-comma locale for numbers while alive, when the machine has one.
class CommaLocale {
public:
    // Changes process-wide state, so an instance must not outlive the test that needs it. The old
    // name is copied into a string because a later setlocale call may overwrite the buffer it
    // returned.
    CommaLocale() {
        previous = std::setlocale(LC_NUMERIC, nullptr);
        // Systems spell the same locale differently, hence the pairs. A failed setlocale returns
        // null and changes nothing, so the loop can simply try the next name.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"}) {
            if (std::setlocale(LC_NUMERIC, name)) {
                active = name;
                return;
            }
        }
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, previous.c_str()); }
    // Null when none of the names is installed; the test then has to skip.
    const char* active = nullptr;

private:
    std::string previous;
};

TEST(AnalyticsRemoteConfigProvider, ReadsInvariantNumbersUnderADecimalCommaLocale) {
    TempDirectory dir;
    AnalyticsRemoteConfigProvider p(FromFiles(dir, kAnalyticsTexts, true));
    CommaLocale comma;
    if (!comma.active)
        GTEST_SKIP() << "no decimal-comma locale installed (the parser is std::from_chars, which "
                        "ignores the locale)";
    // Proves the switch took effect. Without a comma as decimal point the checks below would pass
    // without testing anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    // A parser that follows the locale would stop at the dot of "0.25" and accept "0,25", so these
    // two lines would both fail with it.
    EXPECT_EQ(p.GetFloat("f_text", 1), 0.25f);
    EXPECT_EQ(p.GetFloat("f_comma", 1), 1.0f);
    EXPECT_EQ(p.GetFloat("f_number", 1), 0.1f);
    EXPECT_EQ(p.GetFloat("missing", 0.75f), 0.75f);
}

// Here the JSON type decides: a number or boolean inside a string is not converted, unlike in the
// analytics provider. Only GetString accepts other types, as JSON text.
TEST(ServiceRemoteConfigProvider, ServesTypedValuesAndRefusesWrongTypes) {
    TempDirectory dir;
    ServiceRemoteConfigProvider p(FromFiles(dir, R"({
      "i": 7, "i_neg": -2, "i_frac": 12.5, "i_text": "abc", "i_big": 9000000000, "f": 0.25, "f_int": 2,
      "f_text": "0.25", "b": true, "b_text": "true", "s": "x", "s_list": [1, 2], "s_number": 1.5, "nul": null
    })",
                                            false));
    LogCapture log;
    EXPECT_FALSE(p.IsReady()) << "a cached answer is served, but nothing was fetched yet";

    EXPECT_EQ(p.GetInt("i", 0), 7);
    EXPECT_EQ(p.GetInt("i_neg", 0), -2);
    EXPECT_EQ(p.GetInt("i_frac", 3), 3);
    EXPECT_EQ(p.GetInt("i_text", 3), 3);
    // The same key fails as a 32-bit integer and succeeds as a 64-bit one, so the range belongs to
    // the getter and not to the stored value.
    EXPECT_EQ(p.GetInt("i_big", 3), 3);
    EXPECT_EQ(p.GetLong("i_big", 0), 9000000000LL);
    EXPECT_EQ(p.GetFloat("f", 0), 0.25f);
    EXPECT_EQ(p.GetFloat("f_int", 0), 2.0f);
    EXPECT_EQ(p.GetFloat("f_text", 1), 1.0f);
    EXPECT_TRUE(p.GetBool("b", false));
    EXPECT_FALSE(p.GetBool("b_text", false));
    EXPECT_EQ(p.GetString("s", "d"), "x");
    EXPECT_EQ(p.GetString("s_list", "d"), "[1,2]");
    EXPECT_EQ(p.GetString("s_number", "d"), "1.5");
    // A null counts as a present key, as HasKey shows below, yet it yields the fallback and adds
    // no error line.
    EXPECT_EQ(p.GetString("nul", "d"), "d");
    EXPECT_EQ(p.GetInt("missing", 9), 9);
    EXPECT_TRUE(p.HasKey("nul"));
    EXPECT_FALSE(p.HasKey("missing"));

    EXPECT_EQ(log.Count("Remote config service: \"i_frac\" is 12.5, expected a 32-bit integer; keeping 3"),
              1);
    EXPECT_EQ(
        log.Count(
            "Remote config service: \"i_text\" is string \"abc\", expected a 32-bit integer; keeping 3"),
        1);
    EXPECT_EQ(
        log.Count(
            "Remote config service: \"b_text\" is string \"true\", expected true or false; keeping false"),
        1);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 5);  // i_frac, i_text, i_big, f_text, b_text
}

TEST(ServiceRemoteConfigProvider, WithoutUrlOrCacheServesNothing) {
    TempDirectory dir;
    LogCapture log;
    engine::RemoteConfigService::Options o;
    o.CacheFile = dir / "never-written.json";
    ServiceRemoteConfigProvider p(o);
    // With nothing to fetch, both calls must still be harmless: no readiness, no new cache file
    // and no log line, not even for the missing cache.
    p.Initialize();
    p.DeliverCompleted();
    EXPECT_FALSE(p.IsReady());
    EXPECT_FALSE(p.HasKey("ab_group"));
    EXPECT_EQ(p.GetInt("ab_group", 4), 4);
    EXPECT_FALSE(std::filesystem::exists(dir / "never-written.json"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(RemoteConfigProviders, BothReportAProblemOfTheServiceSettingsOnce) {
    TempDirectory data;
    // The override must be set and the file written before DefaultOptions runs, because that call
    // reads services.json from the data directory.
    engine::DataDirectory::SetOverride(data.Path());
    std::ofstream(data / "services.json") << R"({"remote_config_timeout_ms": "soon", "ca_cert_file": [1]})";
    LogCapture log;
    auto service = ServiceRemoteConfigProvider::DefaultOptions();
    auto analytics = AnalyticsRemoteConfigProvider::DefaultOptions();
    engine::DataDirectory::SetOverride("");
    // "soon" is no number, so both timeouts stay at 5000 ms. Both providers read the same bad
    // file, but each problem may appear in the log once only.
    EXPECT_EQ(service.Http.Timeout, std::chrono::milliseconds(5000));
    EXPECT_EQ(analytics.Http.Timeout, std::chrono::milliseconds(5000));
    EXPECT_EQ(log.Count("services.json: /ca_cert_file: expected a string or a number, got list [1]"), 1);
    EXPECT_EQ(log.Count("service setting remote_config_timeout_ms: expected a positive whole number"), 1);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 2);
}

}  // namespace
}  // namespace Classes::Core::Config
