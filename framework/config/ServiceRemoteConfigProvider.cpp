/*
 * Answers typed lookups from the JSON values held by the fetch service, falling back to the
 * caller's default when a key is missing or its value does not fit. Initialize starts the fetch
 * and subscribes to its completion; DeliverCompleted later brings a success in, which marks the
 * provider ready and raises the update event. The getters look a key up afresh on each call, so
 * they need no ready state. Misfits go through one reporting method, whose memory of past reports
 * is the only state the getters change.
 */
#include "framework/config/ServiceRemoteConfigProvider.h"

#include <cmath>
#include <limits>

#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/ServiceSettings.h"
#include "framework/config/RemoteValueText.h"

namespace Classes::Core::Config {

// Static because the default constructor calls it to build the argument for the other constructor,
// before any member exists.
engine::RemoteConfigService::Options ServiceRemoteConfigProvider::DefaultOptions() {
    engine::ServiceSettings settings = engine::ServiceSettings::Current();
    engine::RemoteConfigService::Options o;
    o.Name = "Remote config service";
    o.Url = settings.Get("remote_config_url");
    o.CacheFile = engine::DataDirectory::Path() / CacheFileName;
    o.Http.Timeout = std::chrono::milliseconds(settings.GetMilliseconds("remote_config_timeout_ms", 5000));
    o.Http.CaCertFile = settings.Get("ca_cert_file");
    return o;
}

ServiceRemoteConfigProvider::ServiceRemoteConfigProvider() : ServiceRemoteConfigProvider(DefaultOptions()) {}

ServiceRemoteConfigProvider::ServiceRemoteConfigProvider(engine::RemoteConfigService::Options options)
    : service(std::move(options)) {}

void ServiceRemoteConfigProvider::Initialize() {
    if (initialized) return;
    // Set before the work so that a repeated call returns early; a second subscription would raise
    // the update event twice per fetch.
    initialized = true;
    service.Fetch();
    // Subscribing after Fetch is in time, since completion waits for DeliverCompleted. The handler
    // captures this, so the object has to stay at its address from here on.
    service.AddFetchCompleted([this](engine::RemoteConfigService::FetchStatus status) {
        // Only a successful fetch counts; the service has logged the others.
        if (status != engine::RemoteConfigService::FetchStatus::Success) return;
        // Set before raising, so that a handler asking IsReady already sees true.
        isReady = true;
        onUpdated.Raise();
    });
}

void ServiceRemoteConfigProvider::ReportWrongType(const std::string& key, const engine::SortedJson& value,
                                                  const char* expected, const std::string& keeping) const {
    std::string text = value.dump();
    // XConfig reads its variables again after every provider update, so an unchanged bad value
    // would otherwise be logged each time. With the value in the entry, a different bad value for
    // the same key is logged anew. The newline separates the key from the JSON text.
    if (!reported.insert(key + '\n' + text).second) return;
    engine::Log::Error(service.Settings().Name + ": \"" + key + "\" is " + engine::DescribeJson(value) +
                       ", expected " + expected + "; keeping " + keeping);
}

namespace {

// JSON parses non-negative integers as unsigned, negative ones as signed.
template <class I>
bool IntegerIn(const engine::SortedJson& v, I& out) {
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        // Compared as unsigned 64-bit before narrowing: 3000000000 exceeds 2147483647 and is
        // refused for a 32-bit target, where the cast alone would give a wrong number. On refusal
        // out is left untouched.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return false;
        out = static_cast<I>(u);
        return true;
    }
    // A number written with a fraction is stored as floating point, so 5.0 is refused here even
    // though its value is whole.
    if (!v.is_number_integer()) return false;
    auto s = v.get<std::int64_t>();
    if (s < std::numeric_limits<I>::min() || s > std::numeric_limits<I>::max()) return false;
    out = static_cast<I>(s);
    return true;
}

}  // namespace

std::int32_t ServiceRemoteConfigProvider::GetInt(const std::string& key, std::int32_t defaultValue) const {
    const engine::SortedJson* v = service.Find(key);
    if (!v) return defaultValue;
    std::int32_t value = 0;
    if (IntegerIn(*v, value)) return value;
    ReportWrongType(key, *v, "a 32-bit integer", std::to_string(defaultValue));
    return defaultValue;
}

std::int64_t ServiceRemoteConfigProvider::GetLong(const std::string& key, std::int64_t defaultValue) const {
    const engine::SortedJson* v = service.Find(key);
    if (!v) return defaultValue;
    std::int64_t value = 0;
    if (IntegerIn(*v, value)) return value;
    ReportWrongType(key, *v, "a 64-bit integer", std::to_string(defaultValue));
    return defaultValue;
}

float ServiceRemoteConfigProvider::GetFloat(const std::string& key, float defaultValue) const {
    const engine::SortedJson* v = service.Find(key);
    if (!v) return defaultValue;
    // Integers are accepted too, so a float key may hold 3 as well as 3.0.
    if (v->is_number()) {
        double d = v->get<double>();
        // The range is checked in double because converting a value beyond float's range is
        // undefined; 1e39, for example, is reported and the default kept.
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
            return static_cast<float>(d);
    }
    ReportWrongType(key, *v, "a number", RemoteValueText::FormatFloat(defaultValue));
    return defaultValue;
}

bool ServiceRemoteConfigProvider::GetBool(const std::string& key, bool defaultValue) const {
    const engine::SortedJson* v = service.Find(key);
    if (!v) return defaultValue;
    // No conversion from other types: 1 or the string "true" is reported and the default returned.
    if (v->is_boolean()) return v->get<bool>();
    ReportWrongType(key, *v, "true or false", defaultValue ? "true" : "false");
    return defaultValue;
}

std::string ServiceRemoteConfigProvider::GetString(const std::string& key,
                                                   const std::string& defaultValue) const {
    const engine::SortedJson* v = service.Find(key);
    // JSON null counts as no value here and is not reported, unlike in the typed getters. No other
    // type is a misfit, since each has a JSON text.
    if (!v || v->is_null()) return defaultValue;
    return RemoteValueText::FromJson(*v);
}

bool ServiceRemoteConfigProvider::HasKey(const std::string& key) const {
    // A key holding null or a value of the wrong type still counts as present. XConfig chooses the
    // provider by this answer, so such a key is not passed on to the analytics provider.
    return service.Find(key) != nullptr;
}

}  // namespace Classes::Core::Config
