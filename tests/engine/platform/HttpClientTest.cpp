// Requests against a real server on 127.0.0.1: answers, error statuses, refused connections, redirects,
// deadlines over the whole exchange, cancelling, and URLs that cannot be requested.
#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/support/LocalHttpServer.h"
#include "tests/support/SelfSignedCertificate.h"
#include "tests/support/SlowServers.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using tipsy::test::LocalHttpServer;
using tipsy::test::TricklingServer;

// Each byte comes far within the timeouts used here; only the whole exchange is too slow.
TricklingServer SlowHeadServer() {
    // The server is returned as a prvalue, so it is built directly in the caller's variable and is
    // neither copied nor moved.
    return TricklingServer(tipsy::test::AnswerWithALongHead(), 50ms);
}

TEST(HttpClient, ReadsTheAnswerOfALocalServer) {
    LocalHttpServer server;
    server.Respond(200, R"({"p_smooth": 0.25})");
    HttpResponse r = HttpClient::Get(server.Url("/config?build=7"), {.Timeout = 2000ms});
    EXPECT_TRUE(r.Succeeded()) << r.Describe();
    EXPECT_EQ(r.Status, 200);
    EXPECT_EQ(r.Body, R"({"p_smooth": 0.25})");
    // The count shows that one Get makes one request, without a probe or a retry.
    EXPECT_EQ(server.Requests(), 1);
}

TEST(HttpClient, ReportsWhyNoUsableAnswerArrived) {
    // One server serves the blocks below, and each call to Respond replaces the answer set before
    // it.
    LocalHttpServer server;
    {
        server.Respond(500, "oops");
        HttpResponse r = HttpClient::Get(server.Url(), {.Timeout = 2000ms});
        EXPECT_FALSE(r.Succeeded());
        // An error status is still an answer, so Status holds 500 although Succeeded() is false.
        // The timeout below leaves Status at 0, which tells the two kinds of failure apart.
        EXPECT_EQ(r.Status, 500);
        EXPECT_EQ(r.Describe(), "HTTP 500");
    }
    {
        // The answer is held back for 800 ms against a deadline of 150 ms, so the deadline passes
        // first by a wide margin.
        server.Respond(200, "{}", 800ms);
        HttpResponse r = HttpClient::Get(server.Url(), {.Timeout = 150ms});
        EXPECT_FALSE(r.Succeeded());
        EXPECT_EQ(r.Status, 0);
        EXPECT_NE(r.Error.find("within 150 ms"), std::string::npos) << r.Error;
    }
    {
        HttpResponse r = HttpClient::Get(LocalHttpServer::RefusedUrl(), {.Timeout = 1000ms});
        EXPECT_FALSE(r.Succeeded());
        // The text names the refused connection and not the 1000 ms deadline, so the failure was
        // reported for its own cause.
        EXPECT_EQ(r.Error, "cannot connect");
    }
}

TEST(HttpClient, TheDeadlineCoversEveryByteOfTheAnswerHeadersIncluded) {
    TricklingServer server = SlowHeadServer();
    // At one byte every 50 ms, about six bytes arrive in 300 ms. A timeout that started again with
    // each byte would not fire here; only one that runs over the whole exchange does.
    HttpResponse r = HttpClient::Get(server.Url(), {.Timeout = 300ms});
    EXPECT_FALSE(r.Succeeded());
    EXPECT_EQ(r.Error, "no complete answer within 300 ms");
    // Get has already returned, but the server notices the closed connection a little later, hence
    // the wait.
    EXPECT_TRUE(server.WaitForHangUp(5s)) << "the client hangs up while the server is still trickling";
}

TEST(HttpClient, AStopRequestCutsTheRequestAtOnce) {
    TricklingServer server = SlowHeadServer();
    std::stop_source stop;
    // The stop is requested only once the server has seen the connection, so it meets a request
    // under way and not one that has yet to start. If no connection comes within 5 s the thread
    // ends without stopping anything, and join cannot hang.
    std::thread quitter([&] {
        if (server.WaitForConnection(5s)) stop.request_stop();
    });
    // The deadline is a minute away, so only the stop request can end this call early, and the
    // error has to be "cancelled".
    HttpResponse r = HttpClient::Get(server.Url(), {.Timeout = 60000ms}, stop.get_token());
    // The thread uses server and stop by reference, so it must finish before they go out of scope.
    // Destroying a thread that is still joinable would also end the process.
    quitter.join();
    EXPECT_EQ(r.Error, "cancelled");
    EXPECT_TRUE(server.WaitForHangUp(5s));
}

TEST(HttpClient, FollowsRedirectsWithinTheSameDeadline) {
    LocalHttpServer target, hop;
    target.Respond(200, R"({"moved": true})");
    hop.Redirect(target.Url("/config"));
    HttpResponse moved = HttpClient::Get(hop.Url("/old"), {.Timeout = 2000ms});
    EXPECT_TRUE(moved.Succeeded()) << moved.Describe();
    EXPECT_EQ(moved.Body, R"({"moved": true})");

    // A redirect to a slow server is cut at the first request's deadline.
    TricklingServer slow = SlowHeadServer();
    hop.Redirect(slow.Url());
    // The hop answers at once and the slow server uses up the rest, yet the error names the 300 ms
    // given to the first request.
    EXPECT_EQ(HttpClient::Get(hop.Url(), {.Timeout = 300ms}).Error, "no complete answer within 300 ms");

    hop.Redirect("again", 307);  // relative to the request's path, so always back to this server
    // "again" resolved against /loop/here gives /loop/again, and from there it gives /loop/again
    // once more. The chain never reaches a final answer, so only the limit on redirects ends it
    // before the deadline.
    EXPECT_EQ(HttpClient::Get(hop.Url("/loop/here"), {.Timeout = 2000ms}).Error, "too many redirects");
    // The target of a redirect passes the same scheme check as a URL given by the caller; the
    // error differs only in saying that a redirect led there.
    hop.Redirect("ftp://example.org/x");
    EXPECT_EQ(HttpClient::Get(hop.Url(), {.Timeout = 2000ms}).Error,
              "redirected to a bad URL \"ftp://example.org/x\": unsupported scheme \"ftp\" (http or https)");
}

TEST(HttpClient, FetchesOverHttpsFromAServerItTrusts) {
    tipsy::test::SelfSignedCertificate certificate;
    tipsy::test::TempDirectory dir;
    // The certificate file has to exist before the request that names it in CaCertFile.
    certificate.WritePem(dir / "local-ca.pem");
    LocalHttpServer server(certificate.Certificate(), certificate.Key());
    server.Respond(200, R"({"ab_group": 1})");
    // rfind with position 0 matches only at the start, so this tests the prefix. Over plain http
    // the request would succeed without any certificate being checked, and the test would prove
    // nothing.
    ASSERT_EQ(server.Url().rfind("https://", 0), 0u);

    HttpResponse trusted =
        HttpClient::Get(server.Url(), {.Timeout = 2000ms, .CaCertFile = (dir / "local-ca.pem").string()});
    EXPECT_TRUE(trusted.Succeeded()) << trusted.Describe();
    EXPECT_EQ(trusted.Body, R"({"ab_group": 1})");

    // The system's certificates do not vouch for a certificate made a moment ago.
    HttpResponse untrusted = HttpClient::Get(server.Url(), {.Timeout = 2000ms});
    EXPECT_FALSE(untrusted.Succeeded());
    EXPECT_EQ(untrusted.Error, "the server's certificate is not trusted");
}

TEST(HttpClient, RefusesAnswersLargerThanTheLimit) {
    LocalHttpServer server;
    server.Respond(200, std::string(5000, 'x'));
    // The status is 200 and the body of 5000 bytes is well formed, so the limit of 1000 is the
    // only reason to refuse it.
    HttpResponse r = HttpClient::Get(server.Url(), {.Timeout = 2000ms, .MaxBodyBytes = 1000});
    EXPECT_FALSE(r.Succeeded());
    EXPECT_EQ(r.Error, "answer larger than 1000 bytes");
}

TEST(HttpClient, RefusesUrlsItCannotRequest) {
    struct Case {
        const char* Url;
        const char* Error;
    };
    // The three URLs fail for different reasons: the first has no scheme, the second has a scheme
    // other than http or https, and the third has a valid scheme but nothing between the slashes
    // where the host belongs.
    for (const Case& c : {Case{"127.0.0.1/config", "bad URL \"127.0.0.1/config\": not an absolute URL"},
                          Case{"ftp://example.org/x",
                               "bad URL \"ftp://example.org/x\": unsupported scheme \"ftp\" (http or https)"},
                          Case{"http:///config", "bad URL \"http:///config\": no host"}}) {
        HttpResponse r = HttpClient::Get(c.Url);
        EXPECT_EQ(r.Error, c.Error) << c.Url;
        EXPECT_FALSE(r.Succeeded());
    }
}

}  // namespace
}  // namespace engine
