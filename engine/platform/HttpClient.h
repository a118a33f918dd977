// Blocking HTTP and HTTPS requests with a hard deadline, for the local services that fetch configuration.
// Callers run it on a worker thread; nothing here touches the scene.
#pragma once

#include <chrono>
#include <cstddef>
#include <stop_token>
#include <string>
#include <string_view>

namespace engine {

struct HttpResponse {
    int Status = 0;  // the HTTP status; 0 when no answer arrived
    std::string Body;
    std::string Error;  // why no answer arrived; empty when one did

    bool Succeeded() const { return Error.empty() && Status >= 200 && Status < 300; }
    // "HTTP 500", or the transport error: a one-line reason for logs.
    std::string Describe() const;
};

struct HttpRequestOptions {
    // The whole exchange (connecting, sending, every header and body byte, redirects) must finish within
    // this time; a server that trickles its answer is cut off when it runs out.
    std::chrono::milliseconds Timeout{5000};
    // Larger answers are cut off and reported as errors: configuration answers are small.
    std::size_t MaxBodyBytes = 4 * 1024 * 1024;
    // Certificates to trust for HTTPS instead of the system's (a local service with its own certificate).
    std::string CaCertFile;
};

class HttpClient {
public:
    // GET of an http:// or https:// URL. Redirects are followed within the same deadline. A stop requested
    // on `cancel` cuts the connection at once and the request ends with the error "cancelled".
    static HttpResponse Get(std::string_view url, const HttpRequestOptions& options = {},
                            std::stop_token cancel = {});
};

}  // namespace engine
