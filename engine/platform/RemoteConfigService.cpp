#include "engine/platform/RemoteConfigService.h"

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stop_token>
#include <system_error>

#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct Parsed {
    SortedJson Object;
    std::string Error;  // what the text "is"; empty when Object is a JSON object
    std::string Place;  // the same after a file name: "/b/1: number overflow ..." for a refused value
};

Parsed ParseObject(const std::string& text, std::size_t maxKeys) {
    Parsed out;
    if (JsonError error; !ParseJson(text, out.Object, error, {.MaxKeys = maxKeys})) {
        out.Error = (error.Syntax ? "not valid JSON (" : "refused (") + error.Detail() + ")";
        out.Place = error.Syntax ? out.Error : error.Detail();
        return out;
    }
    if (!out.Object.is_object())
        out.Error = out.Place = "not a JSON object of keys and values (got " + DescribeJson(out.Object) + ")";
    return out;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Written beside the cache and renamed over it, so a crash mid-write never leaves half an answer.
std::string WriteFileAtomically(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) return "cannot write " + temp.string();
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) return "cannot replace " + path.string() + ": " + ec.message();
    return {};
}

}  // namespace

// What the worker thread and the main thread share; the worker holds it too, so it outlives either side.
struct RemoteConfigService::Shared {
    struct Result {
        FetchStatus Status = FetchStatus::Failed;
        SortedJson Answer;
        std::string Problem;     // a failure, or a cache that could not be written
        bool BadAnswer = false;  // an answer arrived but is not a configuration
    };
    mutable std::mutex mutex;
    mutable std::condition_variable idle;
    bool inFlight = false;
    std::optional<Result> finished;
    std::stop_source quit;  // asked when the service goes: the fetch in flight is cut
};

RemoteConfigService::RemoteConfigService(Options o)
    : options(std::move(o)), shared(std::make_shared<Shared>()) {
    LoadDefaults();
    LoadCache();
    Rebuild();
}

RemoteConfigService::~RemoteConfigService() {
    if (!worker.joinable()) return;
    shared->quit.request_stop();
    // The cut fetch ends at once; should it not (a connection that is still being opened), it is left to
    // finish on its own rather than hold up quitting. It touches nothing but what it shares with us.
    if (WaitForFetch(kQuitWait))
        worker.join();
    else
        worker.detach();
}

void RemoteConfigService::LoadDefaults() {
    if (options.DefaultsFile.empty()) return;
    auto text = ReadFile(options.DefaultsFile);
    if (!text) {
        Log::Error(options.DefaultsFile.string() + ": missing; " + options.Name + " has no bundled values");
        return;
    }
    Parsed parsed = ParseObject(*text, options.MaxKeys);
    if (!parsed.Error.empty()) {
        Log::Error(options.DefaultsFile.string() + ": " + parsed.Place + "; the bundled values are ignored");
        return;
    }
    defaults = std::move(parsed.Object);
    hasDefaults = true;
}

void RemoteConfigService::LoadCache() {
    if (options.CacheFile.empty()) return;
    auto text = ReadFile(options.CacheFile);
    if (!text) return;  // nothing fetched yet
    Parsed parsed = ParseObject(*text, options.MaxKeys);
    if (!parsed.Error.empty()) {
        Log::Warning(options.Name + ": cached answer " + options.CacheFile.string() + " is " + parsed.Error +
                     "; it is ignored");
        return;
    }
    answer = std::move(parsed.Object);
    hasAnswer = true;
}

void RemoteConfigService::Rebuild() {
    // Both are sorted by key: merged in one pass, the answer winning, every key placed at the end.
    SortedJson merged = SortedJson::object();
    auto& out = merged.get_ref<SortedJson::object_t&>();
    const auto& under = defaults.get_ref<const SortedJson::object_t&>();
    auto d = under.begin();
    for (const auto& [key, value] : answer.get_ref<const SortedJson::object_t&>()) {
        for (; d != under.end() && d->first < key; ++d) out.emplace_hint(out.end(), *d);
        if (d != under.end() && d->first == key) ++d;
        out.emplace_hint(out.end(), key, value);
    }
    for (; d != under.end(); ++d) out.emplace_hint(out.end(), *d);
    values = std::move(merged);
}

const SortedJson* RemoteConfigService::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

bool RemoteConfigService::Fetch() {
    if (options.Url.empty()) return false;
    {
        std::lock_guard lock(shared->mutex);
        if (shared->inFlight) return false;
        shared->inFlight = true;
    }
    if (worker.joinable()) worker.join();  // the previous fetch, long finished
    worker = std::thread([state = shared, url = options.Url, http = options.Http, cache = options.CacheFile,
                          maxKeys = options.MaxKeys] {
        Shared::Result result;
        HttpResponse response = HttpClient::Get(url, http, state->quit.get_token());
        if (!response.Succeeded()) {
            result.Problem = "fetch from " + url + " failed: " + response.Describe();
        } else if (Parsed parsed = ParseObject(response.Body, maxKeys); !parsed.Error.empty()) {
            result.Problem = "answer from " + url + " is " + parsed.Error;
            result.BadAnswer = true;
        } else {
            result.Status = FetchStatus::Success;
            result.Answer = std::move(parsed.Object);
            if (!cache.empty()) {
                std::string written = WriteFileAtomically(cache, result.Answer.dump(2));
                if (!written.empty()) result.Problem = "the answer is not cached: " + written;
            }
        }
        std::lock_guard lock(state->mutex);
        state->finished = std::move(result);
        state->inFlight = false;
        state->idle.notify_all();
    });
    return true;
}

bool RemoteConfigService::WaitForFetch(std::chrono::milliseconds limit) const {
    std::unique_lock lock(shared->mutex);
    return shared->idle.wait_for(lock, limit, [&] { return !shared->inFlight; });
}

void RemoteConfigService::DeliverCompleted() {
    std::optional<Shared::Result> result;
    {
        std::lock_guard lock(shared->mutex);
        result.swap(shared->finished);
    }
    if (!result) return;
    if (result->Status == FetchStatus::Success) {
        answer = std::move(result->Answer);
        hasAnswer = true;
        Rebuild();
        if (!result->Problem.empty()) Log::Warning(options.Name + ": " + result->Problem);
    } else {
        // An answer that is not a configuration is bad data; a missing answer is only the network.
        Log::Write(result->BadAnswer ? LogLevel::Error : LogLevel::Warning,
                   options.Name + ": " + result->Problem + "; keeping the current values");
    }
    // Copied: a handler may subscribe or unsubscribe.
    auto due = handlers;
    for (auto& [id, handler] : due) handler(result->Status);
}

int RemoteConfigService::AddFetchCompleted(FetchCompletedHandler handler) {
    int id = nextHandlerId++;
    handlers.emplace_back(id, std::move(handler));
    return id;
}

void RemoteConfigService::RemoveFetchCompleted(int id) {
    std::erase_if(handlers, [id](const auto& h) { return h.first == id; });
}

}  // namespace engine
