// One source of remote values for XConfig: the analytics SDK's remote configuration or the
// remote-configuration service. Everything is called, and OnUpdated raised, on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Classes::Core::Config {

class IXConfigRemoteConfigProvider {
public:
    using UpdatedHandler = std::function<void()>;

    virtual ~IXConfigRemoteConfigProvider() = default;

    virtual bool IsReady() const = 0;
    // OnUpdated: fresh values arrived. Adding returns the id that removing takes.
    virtual int AddOnUpdated(UpdatedHandler handler) = 0;
    virtual void RemoveOnUpdated(int id) = 0;
    virtual void Initialize() = 0;
    // Each getter returns the default when the provider has no usable value for the key.
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
    virtual std::int64_t GetLong(const std::string& key, std::int64_t defaultValue) const = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
};

}  // namespace Classes::Core::Config
