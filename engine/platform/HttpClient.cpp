#include "engine/platform/HttpClient.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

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

std::string TransportError(httplib::Error error, std::chrono::milliseconds timeout, bool pastDeadline) {
    const std::string limit = std::to_string(timeout.count()) + " ms";
    if (pastDeadline) return "no complete answer within " + limit;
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
        case httplib::Error::ExceedRedirectCount:
            return "too many redirects";
        default:
            return "request failed (" + httplib::to_string(error) + ")";
    }
}

}  // namespace

std::string HttpResponse::Describe() const {
    if (!Error.empty()) return Error;
    return "HTTP " + std::to_string(Status);
}

HttpResponse HttpClient::Get(std::string_view url, const HttpRequestOptions& options) {
    HttpResponse response;
    ParsedUrl parsed = ParseUrl(url);
    if (!parsed.Error.empty()) {
        response.Error = "bad URL \"" + std::string(url) + "\": " + parsed.Error;
        return response;
    }

    httplib::Client client(parsed.Origin);
    if (!client.is_valid()) {
        response.Error = "bad URL \"" + std::string(url) + "\"";
        return response;
    }
    // Each socket wait is bounded by the timeout; the deadline below bounds a server that trickles bytes.
    client.set_connection_timeout(options.Timeout);
    client.set_read_timeout(options.Timeout);
    client.set_write_timeout(options.Timeout);
    client.set_keep_alive(false);
    client.set_follow_location(true);
    if (!options.CaCertFile.empty()) client.set_ca_cert_path(options.CaCertFile);

    const auto deadline = std::chrono::steady_clock::now() + options.Timeout;
    bool pastDeadline = false;
    bool tooLarge = false;
    std::string body;
    auto result = client.Get(
        parsed.Target, httplib::Headers{{"Accept", "application/json"}},
        [](const httplib::Response&) { return true; },
        [&](const char* data, size_t length) {
            if (std::chrono::steady_clock::now() > deadline) {
                pastDeadline = true;
                return false;
            }
            if (body.size() + length > options.MaxBodyBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
    if (!result) {
        response.Error = tooLarge ? "answer larger than " + std::to_string(options.MaxBodyBytes) + " bytes"
                                  : TransportError(result.error(), options.Timeout, pastDeadline);
        return response;
    }
    if (std::chrono::steady_clock::now() > deadline) {
        response.Error = TransportError(httplib::Error::Read, options.Timeout, true);
        return response;
    }
    response.Status = result->status;
    response.Body = std::move(body);
    return response;
}

}  // namespace engine
