/*
 * Answers typed configuration reads from a remote-config service that holds its values as JSON.
 * The numeric and boolean getters share one path: Text fetches the value as text, RemoteValueText
 * parses it, and a text that does not parse is logged and replaced by the caller's default. A
 * missing key gives the default without a log line. Initialize links successful fetches to the
 * update event and starts the first fetch.
 */
#include "framework/config/AnalyticsRemoteConfigProvider.h"

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/ServiceSettings.h"
#include "framework/config/RemoteValueText.h"

namespace Classes::Core::Config {

engine::RemoteConfigService::Options AnalyticsRemoteConfigProvider::DefaultOptions() {
    engine::ServiceSettings settings = engine::ServiceSettings::Current();
    engine::RemoteConfigService::Options o;
    o.Name = "Analytics remote config";
    o.Url = settings.Get("analytics_config_url");
    o.DefaultsFile = engine::AssetDatabase::Resolve(BundledFile);
    o.CacheFile = engine::DataDirectory::Path() / CacheFileName;
    // The timeout falls back to 5000 milliseconds when the settings do not give one.
    o.Http.Timeout = std::chrono::milliseconds(settings.GetMilliseconds("remote_config_timeout_ms", 5000));
    o.Http.CaCertFile = settings.Get("ca_cert_file");
    return o;
}

AnalyticsRemoteConfigProvider::AnalyticsRemoteConfigProvider()
    : AnalyticsRemoteConfigProvider(DefaultOptions()) {}

AnalyticsRemoteConfigProvider::AnalyticsRemoteConfigProvider(engine::RemoteConfigService::Options options)
    : service(std::move(options)) {}

void AnalyticsRemoteConfigProvider::Initialize() {
    // A second call does nothing; otherwise the callback would be added again and one fetch would
    // raise the event twice.
    if (initialized) return;
    initialized = true;
    // Added before Fetch so that the first result finds it in place. It captures this, so the
    // provider must stay at the same address from here on. A fetch that ends in another status
    // raises nothing.
    service.AddFetchCompleted([this](engine::RemoteConfigService::FetchStatus status) {
        if (status == engine::RemoteConfigService::FetchStatus::Success) onUpdated.Raise();
    });
    service.Fetch();
}

std::optional<std::string> AnalyticsRemoteConfigProvider::Text(const std::string& key) const {
    const engine::SortedJson* v = service.Find(key);
    // A JSON null counts as a missing key, so the getters return their default without reporting
    // it.
    if (!v || v->is_null()) return std::nullopt;
    return RemoteValueText::FromJson(*v);
}

void AnalyticsRemoteConfigProvider::ReportUnreadable(const std::string& key, const std::string& text,
                                                     const char* expected, const std::string& keeping) const {
    // The newline separates the two parts, so key "a" with text "bc" differs from key "ab" with
    // text "c". A key whose text changes to another unreadable one is logged again.
    if (!reported.insert(key + '\n' + text).second) return;
    engine::Log::Error(service.Settings().Name + ": \"" + key + "\" is \"" + text + "\", not " + expected +
                       "; keeping " + keeping);
}

// The SDK takes the default as text and hands it back for a missing key; returning the default itself is the
// same value without the round trip.
std::int32_t AnalyticsRemoteConfigProvider::GetInt(const std::string& key, std::int32_t defaultValue) const {
    auto found = Text(key);
    if (!found) return defaultValue;
    const std::string& text = *found;
    if (auto v = RemoteValueText::ParseInt(text)) return *v;
    ReportUnreadable(key, text, "a decimal integer", std::to_string(defaultValue));
    return defaultValue;
}

std::int64_t AnalyticsRemoteConfigProvider::GetLong(const std::string& key, std::int64_t defaultValue) const {
    auto found = Text(key);
    if (!found) return defaultValue;
    const std::string& text = *found;
    if (auto v = RemoteValueText::ParseLong(text)) return *v;
    // The log line names the default being returned, so it shows the value actually in effect.
    ReportUnreadable(key, text, "a decimal integer", std::to_string(defaultValue));
    return defaultValue;
}

float AnalyticsRemoteConfigProvider::GetFloat(const std::string& key, float defaultValue) const {
    auto found = Text(key);
    if (!found) return defaultValue;
    const std::string& text = *found;
    if (auto v = RemoteValueText::ParseFloat(text)) return *v;
    ReportUnreadable(key, text, "a number", RemoteValueText::FormatFloat(defaultValue));
    return defaultValue;
}

bool AnalyticsRemoteConfigProvider::GetBool(const std::string& key, bool defaultValue) const {
    auto found = Text(key);
    if (!found) return defaultValue;
    const std::string& text = *found;
    if (auto v = RemoteValueText::ParseBool(text)) return *v;
    ReportUnreadable(key, text, "true or false", RemoteValueText::FormatBool(defaultValue));
    return defaultValue;
}

std::string AnalyticsRemoteConfigProvider::GetString(const std::string& key,
                                                     const std::string& defaultValue) const {
    // Any text is acceptable here, so nothing is parsed or reported; an empty text is a value too
    // and does not bring in the default.
    return Text(key).value_or(defaultValue);
}

}  // namespace Classes::Core::Config
