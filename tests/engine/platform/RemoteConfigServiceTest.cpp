// The configuration service over a real local server: bundled values under the answer, the answer cached and
// served by the next instance, and finished fetches taken in only by DeliverCompleted.
#include "engine/platform/RemoteConfigService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/core/Log.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/SlowServers.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using tipsy::test::LocalHttpServer;
using tipsy::test::TempDirectory;
using FetchStatus = RemoteConfigService::FetchStatus;

// {"k0": 0, "k1": 1, ...}
std::string ManyKeys(std::size_t count) {
    std::string text = "{";
    // The separator goes before each key except the first, so a count of 3 gives {"k0": 0, "k1":
    // 1, "k2": 2} and a count of 0 gives {}.
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
    return text + "}";
}

// GoogleTest builds a new fixture for each test, so a cached answer or a log line never carries
// over from one test to the next.
class RemoteConfigServiceTest : public testing::Test {
protected:
    // An empty url makes a service that reads its local files but whose Fetch() returns false. The
    // short timeout keeps the failure tests quick; tests that need a fetch to last raise it
    // themselves.
    RemoteConfigService::Options Options(std::string url) {
        RemoteConfigService::Options o;
        o.Name = "Test config";
        o.Url = std::move(url);
        o.DefaultsFile = dir / "defaults.json";
        // The "cache" directory is not made here, so the service has to create it when it stores
        // its first answer.
        o.CacheFile = dir / "cache/answer.json";
        o.Http.Timeout = 200ms;
        return o;
    }
    void WriteDefaults(const std::string& text) { std::ofstream(dir / "defaults.json") << text; }

    TempDirectory dir;
    LocalHttpServer server;
    LogCapture log;
};

TEST_F(RemoteConfigServiceTest, AnswerLiesOverTheDefaultsAndIsTakenInOnlyOnDelivery) {
    WriteDefaults(R"({"a": 1, "b": "bundled"})");
    server.Respond(200, R"({"b": "fetched", "c": [1, 2]})");
    // The constructor reads the bundled file, so values are there before any fetch. WriteDefaults
    // therefore has to come first.
    RemoteConfigService service(Options(server.Url()));
    std::vector<FetchStatus> completions;
    service.AddFetchCompleted([&](FetchStatus s) { completions.push_back(s); });
    EXPECT_TRUE(service.HasValues());
    EXPECT_EQ(service.Values(), SortedJson::parse(R"({"a": 1, "b": "bundled"})"));

    ASSERT_TRUE(service.Fetch());
    EXPECT_FALSE(service.Fetch()) << "one fetch at a time";
    // This waits for the fetch to finish but applies nothing. Find("b") still gives the bundled
    // value and no callback has run until DeliverCompleted is called.
    ASSERT_TRUE(service.WaitForFetch(5s));
    EXPECT_EQ(service.Find("b")->get<std::string>(), "bundled");
    EXPECT_TRUE(completions.empty());

    service.DeliverCompleted();
    EXPECT_EQ(completions, std::vector<FetchStatus>{FetchStatus::Success});
    // The merge goes key by key: "b" is replaced, "c" is added, and "a" stays because the answer
    // does not mention it.
    EXPECT_EQ(service.Values(), SortedJson::parse(R"({"a": 1, "b": "fetched", "c": [1, 2]})"));
    EXPECT_EQ(service.Find("missing"), nullptr);
    service.DeliverCompleted();
    EXPECT_EQ(completions.size(), 1u) << "a result is delivered once";
    EXPECT_TRUE(log.Lines().empty());

    // The next run starts from the cached answer, before (and without) any fetch.
    RemoteConfigService next(Options(""));
    // Without a URL there is nothing to fetch, so the equal values below can only come from the
    // bundled file and the cache.
    EXPECT_FALSE(next.Fetch());
    EXPECT_EQ(next.Values(), service.Values());
}

TEST_F(RemoteConfigServiceTest, FailuresChangeNothingAndLogOneLine) {
    struct Case {
        const char* Name;
        int Status;
        std::string Body;
        std::chrono::milliseconds Delay;
        // When set, the service gets a URL that refuses connections, and Status, Body and Delay of
        // that row play no part.
        bool Refused;
        // Failures to get a usable reply are warnings; a reply that arrived but whose content is
        // refused is an error.
        LogLevel Level;
        // A fragment that must occur in the log line, not the whole line.
        const char* Line;
    };
    // The brackets balance, so the text is valid JSON and only its depth is wrong. A parser that
    // called itself once per level could run out of stack here instead of reporting an error.
    const std::string deep = R"({"a": )" + std::string(1000000, '[') + std::string(1000000, ']') + "}";
    const Case cases[] = {
        {"server error", 500, "{}", 0ms, false, LogLevel::Warning, "failed: HTTP 500"},
        {"refused", 200, "{}", 0ms, true, LogLevel::Warning, "failed: cannot connect"},
        {"slow", 200, R"({"a": 2})", 700ms, false, LogLevel::Warning, "no complete answer within 200 ms"},
        {"not JSON", 200, R"({"a": 2)", 0ms, false, LogLevel::Error, "is not valid JSON"},
        {"not an object", 200, "[1, 2]", 0ms, false, LogLevel::Error,
         "is not a JSON object of keys and values (got list [1,2])"},
        {"number beyond a double", 200, R"({"a": 2, "b": 1e999})", 0ms, false, LogLevel::Error,
         "is refused (/b: number overflow parsing '1e999')"},
        {"more keys than the limit", 200, ManyKeys(RemoteConfigService::Options().MaxKeys + 1), 0ms, false,
         LogLevel::Error, "is refused (more than 10000 keys); keeping"},
        {"nested a million deep", 200, deep, 0ms, false, LogLevel::Error,
         "...: nested deeper than 256 levels); keeping"},
    };
    WriteDefaults(R"({"a": 1})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        log.Clear();
        // A cached answer is loaded by the constructor, so one left by an earlier row would change
        // the starting values and would also make the check for a missing cache file fail.
        std::filesystem::remove_all(dir / "cache");
        server.Respond(c.Status, c.Body, c.Delay);
        // Each row gets its own service, so its values start from the bundled file alone.
        RemoteConfigService service(Options(c.Refused ? LocalHttpServer::RefusedUrl() : server.Url()));
        std::vector<FetchStatus> completions;
        service.AddFetchCompleted([&](FetchStatus s) { completions.push_back(s); });
        ASSERT_TRUE(service.Fetch());
        ASSERT_TRUE(service.WaitForFetch(5s));
        service.DeliverCompleted();

        EXPECT_EQ(completions, std::vector<FetchStatus>{FetchStatus::Failed});
        // An answer is taken whole or not at all: in the row with 1e999 the key "a" is a valid 2,
        // yet "a" keeps its bundled 1.
        EXPECT_EQ(service.Values(), SortedJson::parse(R"({"a": 1})"));
        EXPECT_FALSE(std::filesystem::exists(dir / "cache/answer.json"));
        // A failing ASSERT ends the test here, before Lines()[0] is read from an empty list.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].Level, c.Level);
        EXPECT_TRUE(log.Contains(std::string("Test config: ")));
        EXPECT_TRUE(log.Contains(c.Line)) << log.Lines()[0].Text;
        EXPECT_TRUE(log.Contains("; keeping the current values"));
    }
}

TEST_F(RemoteConfigServiceTest, AnAnswerWithAsManyKeysAsAllowedIsTakenWhole) {
    WriteDefaults(R"({"a": "bundled", "k7": "bundled"})");
    server.Respond(200, ManyKeys(10000));
    RemoteConfigService service(Options(server.Url()));
    ASSERT_TRUE(service.Fetch());
    ASSERT_TRUE(service.WaitForFetch(5s));
    service.DeliverCompleted();
    EXPECT_TRUE(log.Lines().empty());
    // The answer brings k0 to k9999, and of the two bundled keys only "a" is new, which makes
    // 10000 + 1. The limit of 10000 therefore applies to the answer and not to the merged values.
    EXPECT_EQ(service.Values().size(), 10001u);
    // The bundled string under "k7" gives way to the fetched number, so a value may change its
    // type.
    EXPECT_EQ(*service.Find("k7"), 7);
    EXPECT_EQ(*service.Find("k9999"), 9999);
    EXPECT_EQ(*service.Find("a"), "bundled");
    RemoteConfigService next(Options(""));
    // The cached answer must pass the same limit when it is read back, or the next run would lose
    // what this one accepted.
    EXPECT_EQ(next.Values(), service.Values());
}

TEST_F(RemoteConfigServiceTest, QuittingCutsAFetchThatAServerTrickles) {
    // The head alone takes some 12 s, well within the fetch's own deadline.
    tipsy::test::TricklingServer slow(tipsy::test::AnswerWithALongHead(), 50ms);
    auto options = Options(slow.Url());
    // The 200 ms of the fixture would end the fetch by itself. With 60 s, a hang-up within 5 s can
    // only come from the service being destroyed.
    options.Http.Timeout = 60s;
    {
        RemoteConfigService service(options);
        ASSERT_TRUE(service.Fetch());
        // The service is destroyed just after this, so waiting for the connection makes sure that
        // a transfer is really under way.
        ASSERT_TRUE(slow.WaitForConnection(5s));
    }
    EXPECT_TRUE(slow.WaitForHangUp(5s)) << "the service went before the answer was out, and hung up";
    // A fetch that was cut leaves no cache file, so the next run cannot start from part of an
    // answer.
    EXPECT_FALSE(std::filesystem::exists(dir / "cache/answer.json"));
}

TEST_F(RemoteConfigServiceTest, QuittingNeverWaitsLongForAFetchThatCannotBeCut) {
    // Connecting to this port hangs until the fetch's deadline, a minute away.
    tipsy::test::StalledListener stalled;
    auto options = Options(stalled.Url());
    options.Http.Timeout = 60s;
    // Held by pointer so that reset() runs the destructor between the two clock readings.
    auto service = std::make_unique<RemoteConfigService>(options);
    ASSERT_TRUE(service->Fetch());
    // The false result comes from the 50 ms running out. It shows that the fetch is still busy
    // when the service is destroyed.
    EXPECT_FALSE(service->WaitForFetch(50ms)) << "the fetch is still connecting";
    const auto start = std::chrono::steady_clock::now();
    service.reset();
    // The service waits kQuitWait at most; the rest is room for a loaded machine, far below the minute.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(RemoteConfigServiceTest, BrokenLocalFilesAreReportedAndIgnored) {
    // This file is valid JSON of the wrong type, while the cache file below does not parse at all,
    // so each takes a different path to its message.
    WriteDefaults("[]");
    // No service has stored an answer yet, so the test has to make the directory itself; opening
    // the stream would fail without it.
    std::filesystem::create_directories(dir / "cache");
    std::ofstream(dir / "cache/answer.json") << "{half";
    RemoteConfigService service(Options(""));
    // With both sources refused there is nothing to offer, and the service still constructs
    // normally with an empty set of values.
    EXPECT_FALSE(service.HasValues());
    EXPECT_TRUE(service.Values().empty());
    EXPECT_TRUE(
        log.Contains((dir / "defaults.json").string() +
                     ": not a JSON object of keys and values (got list []); the bundled values are ignored"));
    EXPECT_TRUE(log.Contains("Test config: cached answer " + (dir / "cache/answer.json").string() +
                             " is not valid JSON"));
}

TEST_F(RemoteConfigServiceTest, LocalFilesWithNumbersBeyondADoubleAreReportedAndIgnored) {
    // -1e999 is correct JSON, but the largest double is about 1.8e308. The message locates it as
    // /b/1, the element with index 1 in the list "b".
    WriteDefaults(R"({"a": 1, "b": [0.5, -1e999]})");
    std::filesystem::create_directories(dir / "cache");
    std::ofstream(dir / "cache/answer.json") << R"({"a": 1e999})";
    RemoteConfigService service(Options(""));
    // The valid "a": 1 is dropped too, because one bad number rejects the whole file.
    EXPECT_FALSE(service.HasValues());
    EXPECT_TRUE(log.Contains((dir / "defaults.json").string() +
                             ": /b/1: number overflow parsing '-1e999'; the bundled values are ignored"));
    EXPECT_TRUE(log.Contains("Test config: cached answer " + (dir / "cache/answer.json").string() +
                             " is refused (/a: number overflow parsing '1e999'); it is ignored"));
}

}  // namespace
}  // namespace engine
