// Remote tuning: keeps the registered remote variable containers (components, or records held by shared
// pointer) and overwrites every remote variable of their field tables with what the providers deliver, at
// registration and after every provider update. Finished fetches are taken in by its Update, on the main
// thread, before other components' Update of that frame.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "framework/config/IXConfigRemoteConfigProvider.h"
#include "framework/config/XVarAttribute.h"
#include "framework/flow/SingletonBehaviour.h"

namespace Classes::Core::Config {

// One registered object with the field table of its runtime class. A component container reads as gone
// once the component is destroyed, a record once its last shared owner lets go.
class RemoteVarContainer {
public:
    RemoteVarContainer(
        engine::Component* component);  // NOLINT: registration reads AddRemoteVarContainer(this)
    template <engine::Describable R>
    requires(!std::is_base_of_v<engine::Component, R>)
        RemoteVarContainer(const std::shared_ptr<R>& record)  // NOLINT: as above
        : record(record),
          identity(record.get()),
          fields(&engine::FieldsOf<R>()),
          className(SimpleName(typeid(R))) {}

    // The object as its table's owner type (what the field accessors take); null once gone.
    void* Owner() const;
    const engine::FieldList* Fields() const { return fields; }
    // The simple name of the runtime class, which derived remote keys start with.
    const std::string& ClassName() const { return className; }
    bool operator==(const RemoteVarContainer& other) const { return identity == other.identity; }

private:
    static std::string SimpleName(const std::type_info& type);

    engine::Ref<engine::Component> component;
    std::weak_ptr<void> record;
    const void* identity = nullptr;
    const engine::FieldList* fields = nullptr;
    std::string className;
};

class XConfig : public SingletonBehaviour<XConfig> {
public:
    using ProviderPtr = std::shared_ptr<IXConfigRemoteConfigProvider>;

    ~XConfig() override;

    // Empty until the providers are initialized. Setting one moves the update handler over to it.
    const ProviderPtr& AnalyticsProvider() const { return analyticsProvider; }
    void SetAnalyticsProvider(ProviderPtr provider);
    const ProviderPtr& ServiceProvider() const { return serviceProvider; }
    void SetServiceProvider(ProviderPtr provider);
    // In registration order.
    const std::vector<RemoteVarContainer>& RemoteVarContainers() const { return remoteVarContainers; }
    // True from the analytics provider's first update on.
    bool IsRemoteConfigWasFetched() const { return isRemoteConfigWasFetched; }
    void SetIsRemoteConfigWasFetched(bool value) { isRemoteConfigWasFetched = value; }

    // Appends the container and applies its remote variables at once.
    void AddRemoteVarContainer(RemoteVarContainer o);
    // Removes the first occurrence.
    void RemoveRemoteVarContainer(const RemoteVarContainer& o);
    // Applies every field of the container's table that is a remote variable, in table order.
    void UpdateAllRemoteVarFields(const RemoteVarContainer& o);
    // Applies one variable: the provider chosen by the attribute gives the value by the field's exact type;
    // a key that no provider holds leaves the field as it is.
    void SetFieldValue(const RemoteVarContainer& o, const engine::FieldAccessor& field,
                       const std::string& rsKey, const XVarAttribute& attr);

    void Awake() override;
    void Update() override;

private:
    void InitializeRemoteConfigIfNeeded();
    void OnAnalyticsUpdated();  // handler A
    void OnServiceUpdated();    // handler B
    void UpdateAllContainers();
    void SetOtherValue(void* owner, const RemoteVarContainer& o, const engine::FieldAccessor& field,
                       const std::string& rsKey, const IXConfigRemoteConfigProvider& provider);

    ProviderPtr analyticsProvider;
    ProviderPtr serviceProvider;
    int analyticsSubscription = 0;
    int serviceSubscription = 0;
    std::vector<RemoteVarContainer> remoteVarContainers;
    bool isRemoteConfigWasFetched = false;
    bool isRemoteCongigInitialized = false;
};

}  // namespace Classes::Core::Config
