#include "engine/platform/ServiceSettings.h"

#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/Asset.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

namespace engine {
namespace {

constexpr const char* kFileName = "services.json";

struct Overrides {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> values;
};

Overrides& TheOverrides() {
    static Overrides overrides;
    return overrides;
}

}  // namespace

ServiceSettings ServiceSettings::Current() {
    ServiceSettings settings;
    settings.Merge(AssetDatabase::Resolve(std::string("config/") + kFileName).string());
    settings.Merge((DataDirectory::Path() / kFileName).string());
    auto& overrides = TheOverrides();
    std::lock_guard lock(overrides.mutex);
    for (auto& [key, value] : overrides.values) settings.values[key] = value;
    return settings;
}

void ServiceSettings::Merge(const std::string& file) {
    std::ifstream in(file);
    if (!in) return;  // both files are optional
    std::stringstream text;
    text << in.rdbuf();
    Json json;
    JsonError error;
    bool parsed = ParseJson(text.str(), json, error);
    if (!parsed || !json.is_object()) {
        std::string why =
            parsed || error.Syntax ? "expected a JSON object of service settings" : error.Detail();
        Log::Error(file + ": " + why + "; the file is ignored");
        return;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        const Json& v = it.value();
        if (v.is_string())
            values[it.key()] = v.get<std::string>();
        else if (v.is_number() || v.is_boolean())
            values[it.key()] = v.dump();
        else
            Log::Error(file + ": /" + it.key() + ": expected a string or a number, got " + DescribeJson(v));
    }
}

void ServiceSettings::SetOverride(std::string key, std::string value) {
    auto& overrides = TheOverrides();
    std::lock_guard lock(overrides.mutex);
    overrides.values[std::move(key)] = std::move(value);
}

bool ServiceSettings::SetOverride(std::string_view assignment) {
    auto eq = assignment.find('=');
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
    if (text.empty()) return fallback;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) {
        Log::Error("service setting " + std::string(key) +
                   ": expected a positive whole number of milliseconds, got \"" + text + "\"; using " +
                   std::to_string(fallback));
        return fallback;
    }
    return value;
}

}  // namespace engine
