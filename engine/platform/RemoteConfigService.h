// A key → value configuration served by a local service: one JSON object fetched from a URL on a worker
// thread, with bundled defaults under it and the last good answer cached on disk, so it is served from
// start-up. Finished fetches are taken in on the main thread, where the configuration is read.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/platform/HttpClient.h"

namespace engine {

class RemoteConfigService {
public:
    enum class FetchStatus { Success, Failed };

    struct Options {
        std::string Name = "Remote config";  // starts every log line
        std::string Url;                     // empty: the service never goes to the network
        std::filesystem::path DefaultsFile;  // bundled values under every answer; none when empty
        std::filesystem::path CacheFile;     // where the last good answer is kept; none when empty
        HttpRequestOptions Http;
        // Keys in one answer or file, nested ones included; larger ones are refused whole. The game reads a
        // few dozen.
        std::size_t MaxKeys = 10000;
    };
    // The longest the destructor waits for a fetch to end.
    static constexpr std::chrono::milliseconds kQuitWait{100};
    // Called on the main thread, from DeliverCompleted.
    using FetchCompletedHandler = std::function<void(FetchStatus)>;

    // Reads the defaults and the cached answer.
    explicit RemoteConfigService(Options options);
    // Cuts a fetch in flight and waits for it at most kQuitWait.
    ~RemoteConfigService();
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    // Starts a fetch on a worker thread; false when no URL is set or a fetch is still in flight.
    bool Fetch();
    // Main thread, once per frame: a finished fetch replaces the answer (or is logged, changing nothing) and
    // FetchCompleted is raised.
    void DeliverCompleted();
    // Blocks until no fetch is in flight (its result then waits for DeliverCompleted); false when `limit`
    // passed first. For tests and tools that have no frames to wait through.
    bool WaitForFetch(std::chrono::milliseconds limit) const;

    const Options& Settings() const { return options; }
    // Whether any values are loaded: defaults, a cached answer or a fetched one.
    bool HasValues() const { return hasDefaults || hasAnswer; }
    // The defaults with the last good answer over them. Sorted by key, so a large answer is taken in and
    // searched in logarithmic time per key.
    const SortedJson& Values() const { return values; }
    // The value of a key, or null when the configuration lacks it.
    const SortedJson* Find(std::string_view key) const;

    int AddFetchCompleted(FetchCompletedHandler handler);
    void RemoveFetchCompleted(int id);

private:
    struct Shared;
    void LoadDefaults();
    void LoadCache();
    void Rebuild();

    Options options;
    std::shared_ptr<Shared> shared;
    std::thread worker;
    SortedJson defaults = SortedJson::object();
    SortedJson answer = SortedJson::object();
    SortedJson values = SortedJson::object();
    bool hasDefaults = false;
    bool hasAnswer = false;
    std::vector<std::pair<int, FetchCompletedHandler>> handlers;
    int nextHandlerId = 1;
};

}  // namespace engine
