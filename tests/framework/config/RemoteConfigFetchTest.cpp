// Remote configuration end to end against a real HTTP server on 127.0.0.1: XConfig with its own providers,
// configured through the service settings. A fetched answer reaches the containers only in a frame's step
// on the main thread; failed, slow, malformed or mistyped answers change nothing and log one line; the last
// good answer is served by the next run without the network.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/platform/DataDirectory.h"
#include "engine/platform/ServiceSettings.h"
#include "framework/config/AnalyticsRemoteConfigProvider.h"
#include "framework/config/ServiceRemoteConfigProvider.h"
#include "framework/config/XConfig.h"
#include "tests/framework/config/TunedComponents.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/SceneFixture.h"

namespace Classes::Core::Config {
namespace {

using namespace std::chrono_literals;
using config_test::Lean;
using engine::ServiceSettings;
using tipsy::test::LocalHttpServer;

// Runs XConfig against a local server. Settings and the data directory are static, so they are
// overridden before each test and cleared after it. A test sets its answer and URL, calls Start,
// waits for the workers, and then steps a frame to let the result in. The server is a member, so
// it is still up while the destructor clears the scene.
class RemoteConfigFetchTest : public tipsy::test::SceneTest {
protected:
    RemoteConfigFetchTest() {
        engine::DataDirectory::SetOverride(TempDir());
        ServiceSettings::ClearOverrides();
        // Keeps the slow-answer case short: an answer delayed by 700 ms is given up after 200.
        ServiceSettings::SetOverride("remote_config_timeout_ms", "200");
    }
    ~RemoteConfigFetchTest() override {
        scene.Clear();  // providers wait for their fetches before the settings change under them
        ServiceSettings::ClearOverrides();
        engine::DataDirectory::SetOverride("");
    }

    // A new run: a fresh XConfig (and providers reading the settings as they are now) with one container.
    Lean* Start() {
        // Clearing ends the previous run, so containers and providers obtained before this call
        // must not be used after it. Settings for the new run have to be in place before Start.
        scene.Clear();
        XConfig* x = XConfig::Instance();
        Lean* t = scene.CreateGameObject("Lean")->AddComponent<Lean>();
        // Registration already fills the container with whatever values are at hand, such as those
        // saved by an earlier run.
        x->AddRemoteVarContainer(t);
        return t;
    }
    static ServiceRemoteConfigProvider& Service() {
        return *dynamic_cast<ServiceRemoteConfigProvider*>(XConfig::Instance()->ServiceProvider().get());
    }
    static AnalyticsRemoteConfigProvider& Analytics() {
        return *dynamic_cast<AnalyticsRemoteConfigProvider*>(XConfig::Instance()->AnalyticsProvider().get());
    }
    // The workers are done; what they fetched still waits for a frame.
    static void WaitForWorkers() {
        // Five seconds is only an upper bound, well beyond the 200 ms fetch timeout. A failed
        // assert leaves this helper, not the calling test.
        ASSERT_TRUE(Service().Service().WaitForFetch(5s));
        ASSERT_TRUE(Analytics().Service().WaitForFetch(5s));
    }
    std::filesystem::path CacheFile() { return TempDir() / ServiceRemoteConfigProvider::CacheFileName; }

    LocalHttpServer server;
};

TEST_F(RemoteConfigFetchTest, AFetchedAnswerReachesTheContainersInTheNextFrameOnTheMainThread) {
    server.Respond(200, R"({"p_maxhealth": 9, "p_smooth": 0.5, "title": "fetched"})");
    ServiceSettings::SetOverride("remote_config_url", server.Url());
    Lean* t = Start();
    // A default thread id equals that of no running thread, so the comparison further down also
    // proves that the handler ran.
    std::thread::id updatedOn;
    // Added after Start, yet it cannot miss the update, because a fetched answer waits for a frame
    // and none has been stepped.
    Service().AddOnUpdated([&] { updatedOn = std::this_thread::get_id(); });
    EXPECT_FALSE(Service().IsReady());

    WaitForWorkers();
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(t->MaxHealth, 3) << "nothing is applied outside the main thread's frame";
    EXPECT_EQ(t->Title, "plain");

    Step();
    EXPECT_EQ(t->MaxHealth, 9);
    EXPECT_EQ(t->Smooth, 0.5f);
    EXPECT_EQ(t->Title, "fetched");
    EXPECT_TRUE(Service().IsReady());
    EXPECT_EQ(updatedOn, std::this_thread::get_id());
    EXPECT_FALSE(XConfig::Instance()->IsRemoteConfigWasFetched()) << "set by the analytics provider only";
    EXPECT_TRUE(std::filesystem::exists(CacheFile()));
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning) + log.CountLevel(engine::LogLevel::Error), 0);
}

// One way for a fetch to go wrong. When Refused is set the request goes to a URL that refuses
// connections, so Status, Body and Delay play no part.
struct BadAnswer {
    const char* Name;
    int Status;
    const char* Body;
    std::chrono::milliseconds Delay;
    bool Refused;
    const char* Line;  // the one line logged
    bool Fetched;      // the answer itself was good; only a value in it is not
};

// GoogleTest finds this by the argument's namespace and uses it to show a failing case by name
// instead of as raw bytes.
void PrintTo(const BadAnswer& c, std::ostream* os) {
    *os << c.Name;
}

class RemoteConfigBadAnswerTest : public RemoteConfigFetchTest,
                                  public testing::WithParamInterface<BadAnswer> {};

TEST_P(RemoteConfigBadAnswerTest, ChangesNothingAndLogsOneLine) {
    const BadAnswer& c = GetParam();
    server.Respond(c.Status, c.Body, c.Delay);
    ServiceSettings::SetOverride("remote_config_url",
                                 c.Refused ? LocalHttpServer::RefusedUrl() : server.Url());
    Lean* t = Start();
    int updates = 0;
    Service().AddOnUpdated([&] { ++updates; });

    WaitForWorkers();
    // One frame is enough to apply an answer; the extra two would show up a repeated update or a
    // second log line.
    Step(3);
    EXPECT_EQ(t->MaxHealth, 3);
    EXPECT_EQ(t->Title, "plain");
    // A good answer with one mistyped value still counts as fetched: the provider is ready,
    // handlers run once and the answer is saved, while the container keeps its 3.
    EXPECT_EQ(Service().IsReady(), c.Fetched);
    EXPECT_EQ(updates, c.Fetched ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(CacheFile()), c.Fetched);

    // Warnings and errors are put together, so the single line may have either level but there can
    // be no second one of the other.
    auto problems = log.Texts(engine::LogLevel::Warning);
    for (auto& e : log.Texts(engine::LogLevel::Error)) problems.push_back(e);
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0] + " | " + problems.back());
    EXPECT_NE(problems[0].find(c.Line), std::string::npos) << problems[0];
}

// The expected lines are fragments because the full text holds the server's port, which is not
// fixed here. The last argument turns each Name into part of a test name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteConfigBadAnswerTest,
    testing::Values(
        BadAnswer{"ServerError", 500, R"({"p_maxhealth": 9})", 0ms, false,
                  "Remote config service: fetch from http://127.0.0.1:", false},
        BadAnswer{"Refused", 200, "{}", 0ms, true, "failed: cannot connect; keeping the current values",
                  false},
        BadAnswer{"Slow", 200, R"({"p_maxhealth": 9})", 700ms, false, "no complete answer within 200 ms",
                  false},
        BadAnswer{"NotJson", 200, R"({"p_maxhealth": 9, "title": )", 0ms, false, "is not valid JSON", false},
        BadAnswer{"NotAnObject", 200, R"([{"p_maxhealth": 9}])", 0ms, false,
                  "is not a JSON object of keys and values", false},
        BadAnswer{
            "WrongTypeForAKey", 200, R"({"p_maxhealth": "nine"})", 0ms, false,
            "Remote config service: \"p_maxhealth\" is string \"nine\", expected a 32-bit integer; keeping 3",
            true}),
    [](const testing::TestParamInfo<BadAnswer>& info) { return std::string(info.param.Name); });

TEST_F(RemoteConfigFetchTest, TheLastGoodAnswerIsServedAfterARestartWithoutTheNetwork) {
    server.Respond(200, R"({"p_maxhealth": 9, "title": "fetched"})");
    ServiceSettings::SetOverride("remote_config_url", server.Url());
    // The first run fetches the answer and saves it; only its file matters later, so the container
    // is not kept.
    Start();
    WaitForWorkers();
    Step();

    // Restart with the network gone: no URL at all, then a URL that refuses.
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "no URL");
        // Cleared on each pass so that the count below covers this run alone.
        log.Clear();
        ServiceSettings::SetOverride("remote_config_url", refused ? LocalHttpServer::RefusedUrl() : "");
        Lean* t = Start();
        EXPECT_EQ(t->MaxHealth, 9) << "served at registration, before any frame";
        EXPECT_EQ(t->Title, "fetched");
        // Saved values are served, but they do not make the provider ready; that takes an answer
        // fetched in this run.
        EXPECT_FALSE(Service().IsReady());
        WaitForWorkers();
        Step();
        EXPECT_EQ(t->MaxHealth, 9);
        // A refused connection is reported once. With no URL there is no fetch, and so nothing to
        // report.
        EXPECT_EQ(log.Count("Remote config service: fetch from"), refused ? 1 : 0);
    }
    // The one request is the first run's; neither restart reached this server.
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(RemoteConfigFetchTest, AnalyticsServesTheBundleThenTheFetchedAnswerOverIt) {
    // The bundled content/config/analytics-remote.json holds "ab_group": 0 and "int_inter": 30.
    server.Respond(200, R"({"p_maxhealth": 6, "title": "from analytics"})");
    ServiceSettings::SetOverride("analytics_config_url", server.Url("/analytics"));
    Lean* t = Start();
    EXPECT_TRUE(Analytics().IsReady());
    // The fallback is 5, so a result of 0 can only come from the bundle.
    EXPECT_EQ(Analytics().GetInt("ab_group", 5), 0);
    EXPECT_EQ(t->MaxHealth, 3);
    EXPECT_FALSE(XConfig::Instance()->IsRemoteConfigWasFetched());

    WaitForWorkers();
    Step();
    // The same key was absent from the bundle, which is why the container still held 3 before the
    // frame.
    EXPECT_EQ(t->MaxHealth, 6);
    EXPECT_EQ(t->Title, "from analytics");
    EXPECT_TRUE(XConfig::Instance()->IsRemoteConfigWasFetched());
    // The bundle holds the whole number 30, and reading it as a float converts it. A fetched
    // answer is laid over the bundle key by key and does not replace it as a whole.
    EXPECT_EQ(Analytics().GetFloat("int_inter", 0), 30.0f) << "bundled keys the answer lacks stay";
    EXPECT_FALSE(Service().HasKey("p_maxhealth")) << "the other provider is untouched";
}

TEST_F(RemoteConfigFetchTest, WithoutUrlsNothingReachesTheNetwork) {
    Lean* t = Start();
    Step(3);
    // The server is up but no setting names it, so any request counted here would have come from a
    // provider using a URL of its own.
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_FALSE(Service().IsReady());
    EXPECT_FALSE(Service().HasKey("p_maxhealth"));
    // The analytics provider is ready from its bundle alone, while the service provider needs a
    // fetched answer. Being ready is thus not the same as having fetched, as the flag below shows.
    EXPECT_TRUE(Analytics().IsReady());
    EXPECT_EQ(t->MaxHealth, 3);
    EXPECT_FALSE(XConfig::Instance()->IsRemoteConfigWasFetched());
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning) + log.CountLevel(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace Classes::Core::Config
