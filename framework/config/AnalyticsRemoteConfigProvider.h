// Remote values from the analytics service's remote configuration (it also carries the A/B test values):
// the bundled content/config/analytics-remote.json, with the answer fetched from analytics_config_url (when
// one is set, and cached in the data directory) over it. Values are read as the SDK's texts.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "engine/platform/RemoteConfigService.h"
#include "framework/config/IXConfigRemoteConfigProvider.h"
#include "framework/config/RemoteConfigUpdatedEvent.h"

namespace Classes::Core::Config {

class AnalyticsRemoteConfigProvider : public IXConfigRemoteConfigProvider {
public:
    static constexpr const char* BundledFile = "config/analytics-remote.json";  // inside the content folder
    static constexpr const char* CacheFileName = "analytics-remote-cache.json";

    // From the service settings (analytics_config_url, remote_config_timeout_ms, ca_cert_file), the content
    // folder and the data directory.
    AnalyticsRemoteConfigProvider();
    explicit AnalyticsRemoteConfigProvider(engine::RemoteConfigService::Options options);
    static engine::RemoteConfigService::Options DefaultOptions();

    // True once values are loaded: bundled, cached or fetched.
    bool IsReady() const override { return service.HasValues(); }
    int AddOnUpdated(UpdatedHandler handler) override { return onUpdated.Add(std::move(handler)); }
    void RemoveOnUpdated(int id) override { onUpdated.Remove(id); }
    // Raises OnUpdated after each successful fetch, and starts the first one.
    void Initialize() override;
    // Text parsed as a decimal integer; the default when missing or not one.
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const override;
    // Text parsed in the invariant number format.
    float GetFloat(const std::string& key, float defaultValue) const override;
    std::int64_t GetLong(const std::string& key, std::int64_t defaultValue) const override;
    // "true" or "false" in any letter case, blanks around allowed.
    bool GetBool(const std::string& key, bool defaultValue) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    // The SDK answers every key (with the default given), so every key counts as present.
    bool HasKey(const std::string&) const override { return true; }

    // Main thread, once per frame (XConfig does it): a finished fetch is applied and OnUpdated raised.
    void DeliverCompleted() { service.DeliverCompleted(); }
    engine::RemoteConfigService& Service() { return service; }

private:
    std::optional<std::string> Text(const std::string& key) const;
    // Logs a text that does not read as the type asked for, once per key and text.
    void ReportUnreadable(const std::string& key, const std::string& text, const char* expected,
                          const std::string& keeping) const;

    engine::RemoteConfigService service;
    RemoteConfigUpdatedEvent onUpdated;
    bool initialized = false;
    mutable std::set<std::string> reported;
};

}  // namespace Classes::Core::Config
