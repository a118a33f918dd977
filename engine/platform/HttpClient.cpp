/*
 * Performs a blocking GET, following redirects itself so that one deadline covers the whole
 * exchange. Get splits the URL into origin and target, builds a fresh client for each hop and
 * collects the body under a size limit. Beside it a RequestCutter thread waits for the deadline or
 * a stop request and then shuts the client it was told to watch. The two share the client pointer,
 * the finished flag and the reason under one mutex. When a request fails, the cutter's reason is
 * consulted before the transport's error.
 */
#include "engine/platform/HttpClient.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {
namespace {

// When Error is set, the other two are not to be used.
struct ParsedUrl {
    std::string Origin;  // scheme://host[:port]
    std::string Target;  // path and query, at least "/"
    std::string Error;
};

ParsedUrl ParseUrl(std::string_view url) {
    ParsedUrl out;
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        out.Error = "not an absolute URL";
        return out;
    }
    std::string scheme(url.substr(0, schemeEnd));
    // The lambda takes unsigned char because tolower is undefined for negative char values.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https") {
        out.Error = "unsupported scheme \"" + scheme + "\" (http or https)";
        return out;
    }
    auto hostStart = schemeEnd + 3;
    auto targetStart = url.find_first_of("/?", hostStart);
    std::string_view host =
        url.substr(hostStart, targetStart == std::string_view::npos ? url.npos : targetStart - hostStart);
    if (host.empty()) {
        out.Error = "no host";
        return out;
    }
    out.Origin = scheme + "://" + std::string(host);
    out.Target = targetStart == std::string_view::npos ? "/" : std::string(url.substr(targetStart));
    if (out.Target.front() == '?') out.Target.insert(out.Target.begin(), '/');
    return out;
}

// Redirects followed before a request gives up.
constexpr int kMaxRedirects = 10;

using Clock = std::chrono::steady_clock;

// Where a redirect leads: an absolute URL, one without a scheme, an absolute path on the same origin or a
// path relative to the current one.
std::string RedirectTarget(const ParsedUrl& from, const std::string& location) {
    auto schemeEnd = location.find("://");
    if (schemeEnd != std::string::npos && location.find_first_of("/?#") > schemeEnd) return location;
    const std::string scheme = from.Origin.substr(0, from.Origin.find("://"));
    // Tested before the single slash, which would match this form as well.
    if (location.rfind("//", 0) == 0) return scheme + ":" + location;
    if (location.rfind('/', 0) == 0) return from.Origin + location;
    // Drops the query and the last path segment: from "/a/b?x=1", the location "c" leads to
    // "/a/c".
    std::string path = from.Target.substr(0, from.Target.find('?'));
    return from.Origin + path.substr(0, path.rfind('/') + 1) + location;
}

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Cuts a request off from outside: at the deadline, or when the caller asks to stop, it shuts the socket of
// the client in use. That wakes whatever the request waits for, a connection, a header byte or a body byte;
// the socket timeouts alone restart with every byte and never bound the whole exchange.
class RequestCutter {
public:
    enum class Reason { None, Deadline, Cancelled };

    RequestCutter(Clock::time_point deadline, std::stop_token cancel)
        : deadline(deadline), cancel(std::move(cancel)), thread([this] { Run(); }) {}
    ~RequestCutter() {
        {
            // Set under the lock so that the thread cannot miss it between testing the flag and
            // going to sleep. The join comes after the lock is released, since Run needs the mutex
            // to return.
            std::lock_guard lock(mutex);
            finished = true;
        }
        wake.notify_all();
        thread.join();
    }
    RequestCutter(const RequestCutter&) = delete;
    RequestCutter& operator=(const RequestCutter&) = delete;

    // The client of the current hop; null between hops.
    void Watch(httplib::Client* c) {
        // The lock also makes Watch(nullptr) wait for a stop() in progress, so the client can be
        // destroyed right after it returns.
        std::lock_guard lock(mutex);
        client = c;
    }
    Reason Cut() const {
        std::lock_guard lock(mutex);
        return reason;
    }

private:
    void Run() {
        std::unique_lock lock(mutex);
        // Returns the predicate's value: true when the request ended first, false when the
        // deadline passed or a stop was requested.
        if (wake.wait_until(lock, cancel, deadline, [this] { return finished; })) return;
        // If both have happened by now, cancellation wins. The reason is not changed afterwards.
        reason = cancel.stop_requested() ? Reason::Cancelled : Reason::Deadline;
        // The client may still be connecting (it opens its socket afterwards) or be between hops: keep
        // shutting it until the request gives up.
        while (!finished) {
            if (client) client->stop();
            // Waiting releases the mutex, which lets Watch and Cut in between two rounds.
            wake.wait_for(lock, std::chrono::milliseconds(5), [this] { return finished; });
        }
    }

    const Clock::time_point deadline;
    const std::stop_token cancel;
    mutable std::mutex mutex;
    std::condition_variable_any wake;
    httplib::Client* client = nullptr;
    bool finished = false;
    Reason reason = Reason::None;
    std::thread thread;  // last: it runs on the members above
};

std::string TransportError(httplib::Error error, std::chrono::milliseconds timeout) {
    // The caller's full timeout, not the shorter remainder that a later hop was given.
    const std::string limit = std::to_string(timeout.count()) + " ms";
    switch (error) {
        case httplib::Error::Connection:
            return "cannot connect";
        case httplib::Error::ConnectionTimeout:
            return "no connection within " + limit;
        case httplib::Error::Read:
            return "no complete answer within " + limit + " (connection read failed)";
        case httplib::Error::Write:
            return "the request could not be sent";
        case httplib::Error::SSLConnection:
            return "TLS handshake failed";
        case httplib::Error::SSLLoadingCerts:
            return "cannot load the trusted certificates";
        case httplib::Error::SSLServerVerification:
            return "the server's certificate is not trusted";
        default:
            return "request failed (" + httplib::to_string(error) + ")";
    }
}

}  // namespace

std::string HttpResponse::Describe() const {
    if (!Error.empty()) return Error;
    return "HTTP " + std::to_string(Status);
}

HttpResponse HttpClient::Get(std::string_view url, const HttpRequestOptions& options,
                             std::stop_token cancel) {
    HttpResponse response;
    const auto deadline = Clock::now() + options.Timeout;
    // Lives outside the loop, so redirects do not renew the deadline.
    RequestCutter cutter(deadline, std::move(cancel));
    std::string current(url);
    for (int hop = 0;; ++hop) {
        ParsedUrl parsed = ParseUrl(current);
        const char* bad = hop == 0 ? "bad URL \"" : "redirected to a bad URL \"";
        if (!parsed.Error.empty()) {
            response.Error = bad + current + "\": " + parsed.Error;
            return response;
        }
        httplib::Client client(parsed.Origin);
        if (!client.is_valid()) {
            response.Error = bad + current + "\"";
            return response;
        }
        // At least 1 ms, because the remainder can be zero or negative once the deadline has
        // passed.
        const auto left =
            std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                     std::chrono::milliseconds(1));
        client.set_connection_timeout(left);
        client.set_read_timeout(left);
        client.set_write_timeout(left);
        client.set_keep_alive(false);
        client.set_follow_location(false);  // followed here, so that every hop is cut at the same deadline
        if (!options.CaCertFile.empty()) client.set_ca_cert_path(options.CaCertFile);

        bool tooLarge = false;
        // New for each hop, so a redirect's own body never mixes with the final answer.
        std::string body;
        cutter.Watch(&client);
        auto result = client.Get(
            parsed.Target, httplib::Headers{{"Accept", "application/json"}},
            [](const httplib::Response&) { return true; },
            [&](const char* data, size_t length) {
                // Checked before appending, so the body never grows past the limit, while an
                // answer of exactly that size passes. Returning false makes the client abort, and
                // tooLarge remembers why.
                if (body.size() + length > options.MaxBodyBytes) {
                    tooLarge = true;
                    return false;
                }
                body.append(data, length);
                return true;
            });
        // Has to happen before the client leaves scope at the end of this round, or the cutter
        // would hold a dangling pointer.
        cutter.Watch(nullptr);

        if (!result) {
            // A shut socket looks like an ordinary connection or read failure, so the cutter is
            // asked first. It is asked only on failure: an answer that arrived complete is kept
            // even if the deadline has just passed.
            switch (cutter.Cut()) {
                case RequestCutter::Reason::Cancelled:
                    response.Error = "cancelled";
                    break;
                case RequestCutter::Reason::Deadline:
                    response.Error =
                        "no complete answer within " + std::to_string(options.Timeout.count()) + " ms";
                    break;
                case RequestCutter::Reason::None:
                    response.Error =
                        tooLarge ? "answer larger than " + std::to_string(options.MaxBodyBytes) + " bytes"
                                 : TransportError(result.error(), options.Timeout);
            }
            return response;
        }
        // A redirect status without a Location header is returned as the final answer.
        if (IsRedirect(result->status) && result->has_header("Location")) {
            // Hop 0 is the original request, so at most 11 requests go out: the first and ten
            // redirects.
            if (hop == kMaxRedirects) {
                response.Error = "too many redirects";
                return response;
            }
            current = RedirectTarget(parsed, result->get_header_value("Location"));
            continue;
        }
        // Statuses such as 404 and 500 also end here with an empty Error; Succeeded tells them
        // apart.
        response.Status = result->status;
        response.Body = std::move(body);
        return response;
    }
}

}  // namespace engine
