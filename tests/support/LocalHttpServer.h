// A real HTTP (or, given a certificate, HTTPS) server on 127.0.0.1 for tests of the network services: it
// binds a free port, answers every GET with the status, body and delay (or the redirect) set last, and counts
// requests. Include only from tests that link engine_platform (which carries cpp-httplib's build flags).
#pragma once

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tipsy::test {

class LocalHttpServer {
public:
    LocalHttpServer() : LocalHttpServer(std::make_unique<httplib::Server>(), "http") {}
    // HTTPS with this certificate and key (the server keeps its own references to them).
    LocalHttpServer(X509* certificate, EVP_PKEY* key)
        : LocalHttpServer(std::make_unique<httplib::SSLServer>(certificate, key), "https") {}

    LocalHttpServer(std::unique_ptr<httplib::Server> s, std::string scheme)
        : serverPtr(std::move(s)), server(*serverPtr), scheme(std::move(scheme)) {
        server.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            Answer a;
            {
                std::lock_guard lock(mutex);
                a = answer;
            }
            // Slept in slices so that stopping the server does not wait for a long delay.
            auto until = std::chrono::steady_clock::now() + a.Delay;
            while (!stopping && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.status = a.Status;
            if (!a.Location.empty()) res.set_header("Location", a.Location);
            res.set_content(a.Body, "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        // The socket listens from here on; connections wait in its backlog until the loop accepts them.
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~LocalHttpServer() {
        stopping = true;
        // stop() does nothing until the accept loop runs, and the loop would then never end.
        for (int i = 0; i < 2000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server.stop();
        if (thread.joinable()) thread.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Respond(int status, std::string body,
                 std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
        std::lock_guard lock(mutex);
        answer = {status, std::move(body), delay};
    }
    // Every GET is sent on to `location` (absolute, or relative to the request's path).
    void Redirect(std::string location, int status = 302) {
        std::lock_guard lock(mutex);
        answer = {status, "", std::chrono::milliseconds(0), std::move(location)};
    }
    std::string Url(const std::string& path = "/config") const {
        return scheme + "://127.0.0.1:" + std::to_string(port) + path;
    }
    int Requests() const { return requests; }

    // A URL on a port of this machine where nothing listens: connections to it are refused.
    static std::string RefusedUrl() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t length = sizeof addr;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
        ::close(fd);  // bound but never listening, and now closed: the port refuses
        return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/config";
    }

private:
    struct Answer {
        int Status = 200;
        std::string Body = "{}";
        std::chrono::milliseconds Delay{0};
        std::string Location;
    };
    std::unique_ptr<httplib::Server> serverPtr;
    httplib::Server& server;
    std::string scheme;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    Answer answer;
    std::atomic<int> requests{0};
    std::atomic<bool> stopping{false};
};

}  // namespace tipsy::test
