/*
 * Builds a flat table of text settings by laying two JSON files and then the process-wide
 * overrides over one another, key by key. Current gathers the raw inputs first and parses them
 * only when they differ from those of the last reading; otherwise it hands out a copy of that
 * reading. Copies share one set of logged lines, so Merge and GetMilliseconds log the same problem
 * once per reading. Overrides, the last reading and the logged lines each have their own mutex.
 */
#include "engine/platform/ServiceSettings.h"

#include <charconv>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/Asset.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

namespace engine {
namespace {

constexpr const char* kFileName = "services.json";

using Values = std::map<std::string, std::string, std::less<>>;

struct Overrides {
    std::mutex mutex;
    Values values;
};

Overrides& TheOverrides() {
    static Overrides overrides;
    return overrides;
}

std::optional<std::string> ReadText(const std::string& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;  // both files are optional
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the settings are made of: both files as they read and the overrides.
struct Inputs {
    // The paths are compared too, so the same text at another path counts as a change.
    std::string BundledFile, UserFile;
    std::optional<std::string> Bundled, User;
    Values Overrides;
    bool operator==(const Inputs&) const = default;
};

}  // namespace

struct ServiceSettings::Reported {
    std::mutex mutex;
    std::set<std::string> lines;
};

ServiceSettings ServiceSettings::Current() {
    Inputs now;
    now.BundledFile = AssetDatabase::Resolve(std::string("config/") + kFileName).string();
    now.UserFile = (DataDirectory::Path() / kFileName).string();
    now.Bundled = ReadText(now.BundledFile);
    now.User = ReadText(now.UserFile);
    {
        auto& overrides = TheOverrides();
        std::lock_guard lock(overrides.mutex);
        now.Overrides = overrides.values;
    }

    // The last reading, given again to every caller while nothing changed.
    static std::mutex mutex;
    static std::optional<std::pair<Inputs, ServiceSettings>> last;
    // Held through the merge, so callers arriving together with equal inputs get one reading and
    // one set of error lines.
    std::lock_guard lock(mutex);
    if (last && last->first == now) return last->second;

    ServiceSettings settings;
    // Must be set before Merge, which may already report; a new set lets an old problem be logged
    // again after a change.
    settings.reported = std::make_shared<Reported>();
    if (now.Bundled) settings.Merge(now.BundledFile, *now.Bundled);
    if (now.User) settings.Merge(now.UserFile, *now.User);
    for (auto& [key, value] : now.Overrides) settings.values[key] = value;
    last.emplace(std::move(now), settings);
    return settings;
}

void ServiceSettings::Merge(const std::string& file, const std::string& text) {
    Json json;
    JsonError error;
    bool parsed = ParseJson(text, json, error);
    if (!parsed || !json.is_object()) {
        std::string why =
            parsed || error.Syntax ? "expected a JSON object of service settings" : error.Detail();
        Report(file + ": " + why + "; the file is ignored");
        return;
    }
    // A refused value leaves the key as the earlier file set it: "x" below and [1] above still
    // gives "x".
    for (auto it = json.begin(); it != json.end(); ++it) {
        const Json& v = it.value();
        if (v.is_string())
            values[it.key()] = v.get<std::string>();
        else if (v.is_number() || v.is_boolean())
            values[it.key()] = v.dump();
        else
            Report(file + ": /" + it.key() + ": expected a string or a number, got " + DescribeJson(v));
    }
}

void ServiceSettings::Report(const std::string& line) const {
    if (reported) {
        std::lock_guard lock(reported->mutex);
        if (!reported->lines.insert(line).second) return;
    }
    Log::Error(line);
}

void ServiceSettings::SetOverride(std::string key, std::string value) {
    auto& overrides = TheOverrides();
    std::lock_guard lock(overrides.mutex);
    overrides.values[std::move(key)] = std::move(value);
}

bool ServiceSettings::SetOverride(std::string_view assignment) {
    auto eq = assignment.find('=');
    // Only the first "=" splits: "a=b=c" stores "b=c" under "a". "a=" is accepted and stores an
    // empty value, which hides the files' value and makes Get return its fallback.
    if (eq == std::string_view::npos || eq == 0) {
        Log::Error("service setting \"" + std::string(assignment) + "\": expected key=value");
        return false;
    }
    SetOverride(std::string(assignment.substr(0, eq)), std::string(assignment.substr(eq + 1)));
    return true;
}

void ServiceSettings::ClearOverrides() {
    auto& overrides = TheOverrides();
    std::lock_guard lock(overrides.mutex);
    overrides.values.clear();
}

std::string ServiceSettings::Get(std::string_view key, std::string_view fallback) const {
    auto it = values.find(key);
    if (it == values.end() || it->second.empty()) return std::string(fallback);
    return it->second;
}

int ServiceSettings::GetMilliseconds(std::string_view key, int fallback) const {
    std::string text = Get(key);
    // Missing and empty values take the fallback without an error line.
    if (text.empty()) return fallback;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "250" passes, "250ms" and "250.0" stop early, and a number
    // too large for int sets ec.
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) {
        Report("service setting " + std::string(key) +
               ": expected a positive whole number of milliseconds, got \"" + text + "\"; using " +
               std::to_string(fallback));
        return fallback;
    }
    return value;
}

}  // namespace engine
