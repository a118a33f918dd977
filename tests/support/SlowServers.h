// Servers on 127.0.0.1 that never answer in time, as a slow or hostile server would, for the deadline tests
// of the network services.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace tipsy::test {

// A socket listening on a free port of 127.0.0.1 with room for `backlog` connections not yet taken.
struct LoopbackListener {
    explicit LoopbackListener(int backlog) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, backlog);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    }
    ~LoopbackListener() { ::close(fd); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    std::string Url() const {
        return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/config";
    }

    int fd = -1;
    sockaddr_in address{};
};

// Answers every connection with a fixed text, one byte at a time with a pause after each: every single
// wait on the socket is short, the whole answer takes long. It notes when a client hangs up before the text
// is out.
class TricklingServer {
public:
    TricklingServer(std::string text, std::chrono::milliseconds pause)
        : text(std::move(text)), pause(pause), thread([this] { Serve(); }) {}
    ~TricklingServer() {
        stopping = true;
        thread.join();
    }
    TricklingServer(const TricklingServer&) = delete;
    TricklingServer& operator=(const TricklingServer&) = delete;

    std::string Url() const { return listener.Url(); }

    // Whether a client connected within `limit`.
    bool WaitForConnection(std::chrono::milliseconds limit) { return WaitFor(limit, connected); }
    // Whether a client hung up, before the whole text was out, within `limit`.
    bool WaitForHangUp(std::chrono::milliseconds limit) { return WaitFor(limit, hungUp); }

private:
    bool WaitFor(std::chrono::milliseconds limit, const bool& flag) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] { return flag; });
    }
    void Note(bool& flag) {
        {
            std::lock_guard lock(mutex);
            flag = true;
        }
        changed.notify_all();
    }

    void Serve() {
        while (!stopping) {
            pollfd waiting{listener.fd, POLLIN, 0};
            if (::poll(&waiting, 1, 10) <= 0) continue;
            int client = ::accept(listener.fd, nullptr, nullptr);
            if (client < 0) continue;
            Note(connected);
            Trickle(client);
            ::close(client);
        }
    }

    void Trickle(int client) {
        for (char c : text) {
            if (stopping) return;
            // A client that has gone makes the write fail: at once, or at the next byte after its reset.
            if (::send(client, &c, 1, MSG_NOSIGNAL) != 1) {
                Note(hungUp);
                return;
            }
            std::this_thread::sleep_for(pause);
        }
    }

    const std::string text;
    const std::chrono::milliseconds pause;
    LoopbackListener listener{4};
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::condition_variable changed;
    bool connected = false;
    bool hungUp = false;
    std::thread thread;  // last: it serves with the members above
};

// A complete HTTP answer with a long head: trickled at 50 ms a byte, the head alone takes some 12 s.
inline std::string AnswerWithALongHead() {
    return "HTTP/1.1 200 OK\r\nX-Padding: " + std::string(200, 'x') + "\r\nContent-Length: 2\r\n\r\n{}";
}

// A port whose connections are never taken: its one-place queue is filled by a connection of its own, so
// the handshake of any further one goes unanswered and connecting hangs until the client gives up.
class StalledListener {
public:
    StalledListener() {
        filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(filler, reinterpret_cast<const sockaddr*>(&listener.address), sizeof listener.address);
    }
    ~StalledListener() { ::close(filler); }
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;

    std::string Url() const { return listener.Url(); }

private:
    LoopbackListener listener{0};
    int filler = -1;
};

}  // namespace tipsy::test
