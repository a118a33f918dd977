// Remote values from the remote-configuration service: a JSON object of key → value fetched from the URL
// set as remote_config_url, the last good answer kept in the data directory and served from start-up.
// With no URL and no cached answer it serves nothing. Values are typed: an integer key holds a JSON integer.
#pragma once

#include <set>
#include <string>

#include "engine/core/Json.h"
#include "engine/platform/RemoteConfigService.h"
#include "framework/config/IXConfigRemoteConfigProvider.h"
#include "framework/config/RemoteConfigUpdatedEvent.h"

namespace Classes::Core::Config {

class ServiceRemoteConfigProvider : public IXConfigRemoteConfigProvider {
public:
    static constexpr const char* CacheFileName = "remote-config-cache.json";

    // From the service settings (remote_config_url, remote_config_timeout_ms, ca_cert_file) and the data
    // directory.
    ServiceRemoteConfigProvider();
    explicit ServiceRemoteConfigProvider(engine::RemoteConfigService::Options options);
    static engine::RemoteConfigService::Options DefaultOptions();

    // True after the first successful fetch of this run; a cached answer is served before that.
    bool IsReady() const override { return isReady; }
    int AddOnUpdated(UpdatedHandler handler) override { return onUpdated.Add(std::move(handler)); }
    void RemoveOnUpdated(int id) override { onUpdated.Remove(id); }
    // Starts the fetch; its completion is taken in by DeliverCompleted.
    void Initialize() override;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const override;
    float GetFloat(const std::string& key, float defaultValue) const override;
    std::int64_t GetLong(const std::string& key, std::int64_t defaultValue) const override;
    bool GetBool(const std::string& key, bool defaultValue) const override;
    // Strings as they are; other values as their JSON text (structured variables decode it).
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    bool HasKey(const std::string& key) const override;

    // Main thread, once per frame (XConfig does it): a finished fetch is applied and OnUpdated raised.
    void DeliverCompleted() { service.DeliverCompleted(); }
    engine::RemoteConfigService& Service() { return service; }

private:
    // Logs a value that does not fit the type asked for, once per key and value.
    void ReportWrongType(const std::string& key, const engine::SortedJson& value, const char* expected,
                         const std::string& keeping) const;

    engine::RemoteConfigService service;
    RemoteConfigUpdatedEvent onUpdated;
    bool isReady = false;
    bool initialized = false;
    mutable std::set<std::string> reported;
};

}  // namespace Classes::Core::Config
