#include "framework/config/XConfig.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/AnimationCurve.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/config/AnalyticsRemoteConfigProvider.h"
#include "framework/config/ServiceRemoteConfigProvider.h"
#include "framework/utils/AnimationCurveSerialization.h"

// Early, so values fetched by the end of the last frame are in place before anything reads them this frame.
TIPSY_COMPONENT(Classes::Core::Config::XConfig, {.ExecutionOrder = -1000});

namespace Classes::Core::Config {

// ---- RemoteVarContainer ----

RemoteVarContainer::RemoteVarContainer(engine::Component* c) : component(c), identity(c) {
    if (!c) return;
    fields = c->type().Fields;
    className = c->type().Name;
}

void* RemoteVarContainer::Owner() const {
    if (engine::Component* c = component.get()) return static_cast<void*>(c);
    // Main thread only: nothing can release the record while a field is being written.
    if (auto r = record.lock()) return r.get();
    return nullptr;
}

std::string RemoteVarContainer::SimpleName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    auto templateStart = name.find('<');
    auto scope = name.rfind("::", templateStart);
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

// ---- XConfig ----

XConfig::~XConfig() {
    // The providers may be shared with others; their handlers must not call back into a gone XConfig.
    if (analyticsProvider) analyticsProvider->RemoveOnUpdated(analyticsSubscription);
    if (serviceProvider) serviceProvider->RemoveOnUpdated(serviceSubscription);
}

void XConfig::Awake() {
    InitializeRemoteConfigIfNeeded();
}

void XConfig::Update() {
    if (auto* p = dynamic_cast<AnalyticsRemoteConfigProvider*>(analyticsProvider.get()))
        p->DeliverCompleted();
    if (auto* p = dynamic_cast<ServiceRemoteConfigProvider*>(serviceProvider.get())) p->DeliverCompleted();
}

void XConfig::SetAnalyticsProvider(ProviderPtr provider) {
    if (analyticsProvider) analyticsProvider->RemoveOnUpdated(analyticsSubscription);
    analyticsProvider = std::move(provider);
    if (analyticsProvider)
        analyticsSubscription = analyticsProvider->AddOnUpdated([this] { OnAnalyticsUpdated(); });
}

void XConfig::SetServiceProvider(ProviderPtr provider) {
    if (serviceProvider) serviceProvider->RemoveOnUpdated(serviceSubscription);
    serviceProvider = std::move(provider);
    if (serviceProvider) serviceSubscription = serviceProvider->AddOnUpdated([this] { OnServiceUpdated(); });
}

// Also run from the registration calls, so a component that registers before XConfig has woken still
// finds the providers.
void XConfig::InitializeRemoteConfigIfNeeded() {
    if (isRemoteCongigInitialized) return;
    isRemoteCongigInitialized = true;

    analyticsProvider = std::make_shared<AnalyticsRemoteConfigProvider>();
    analyticsProvider->Initialize();
    analyticsSubscription = analyticsProvider->AddOnUpdated([this] { OnAnalyticsUpdated(); });

    serviceProvider = std::make_shared<ServiceRemoteConfigProvider>();
    serviceProvider->Initialize();
    serviceSubscription = serviceProvider->AddOnUpdated([this] { OnServiceUpdated(); });
}

void XConfig::OnAnalyticsUpdated() {
    isRemoteConfigWasFetched = true;
    UpdateAllContainers();
}

void XConfig::OnServiceUpdated() {
    UpdateAllContainers();
}

void XConfig::UpdateAllContainers() {
    // By index: applying values runs no game code, but the list is the caller's to change.
    for (size_t i = 0; i < remoteVarContainers.size(); ++i) UpdateAllRemoteVarFields(remoteVarContainers[i]);
}

void XConfig::AddRemoteVarContainer(RemoteVarContainer o) {
    InitializeRemoteConfigIfNeeded();
    if (!o.Owner() || !o.Fields()) {
        engine::Log::Error("XConfig: AddRemoteVarContainer was given no object");
        return;
    }
    // Destroyed containers would only be skipped on every pass; levels that come and go would pile them up.
    std::erase_if(remoteVarContainers, [](const RemoteVarContainer& c) { return !c.Owner(); });
    remoteVarContainers.push_back(o);
    UpdateAllRemoteVarFields(remoteVarContainers.back());
}

void XConfig::RemoveRemoteVarContainer(const RemoteVarContainer& o) {
    InitializeRemoteConfigIfNeeded();
    auto it = std::find(remoteVarContainers.begin(), remoteVarContainers.end(), o);
    if (it != remoteVarContainers.end()) remoteVarContainers.erase(it);
}

void XConfig::UpdateAllRemoteVarFields(const RemoteVarContainer& o) {
    InitializeRemoteConfigIfNeeded();
    if (!o.Owner() || !o.Fields()) return;
    for (const auto& field : *o.Fields()) {
        if (field->IsAction() || !field->Flags.IsRemote) continue;
        XVarAttribute attr = XVarAttribute::FromFlags(field->Flags);
        SetFieldValue(o, *field, attr.GetRemoteVarName(o.ClassName(), *field), attr);
    }
}

void XConfig::SetFieldValue(const RemoteVarContainer& o, const engine::FieldAccessor& field,
                            const std::string& rsKey, const XVarAttribute& attr) {
    void* owner = o.Owner();
    if (!owner) return;
    const bool serviceHasKey = serviceProvider && serviceProvider->HasKey(rsKey);
    IXConfigRemoteConfigProvider* provider = nullptr;
    switch (attr.RemoteProviderType) {
        case XVarRemoteProviderType::Service:
            if (!serviceHasKey) return;
            provider = serviceProvider.get();
            break;
        case XVarRemoteProviderType::Analytics:
            provider = analyticsProvider.get();
            break;
        case XVarRemoteProviderType::Both:
            provider = serviceHasKey ? serviceProvider.get() : analyticsProvider.get();
            break;
    }
    if (!provider) return;

    // Written even when unchanged: every pass leaves every variable as its provider says now.
    void* at = field.Address(owner);
    const std::type_index type = field.ValueType;
    if (at && type == typeid(std::int32_t)) {
        auto& v = *static_cast<std::int32_t*>(at);
        v = provider->GetInt(rsKey, v);
    } else if (at && type == typeid(float)) {
        auto& v = *static_cast<float*>(at);
        v = provider->GetFloat(rsKey, v);
    } else if (at && type == typeid(std::int64_t)) {
        auto& v = *static_cast<std::int64_t*>(at);
        v = provider->GetLong(rsKey, v);
    } else if (at && type == typeid(bool)) {
        auto& v = *static_cast<bool*>(at);
        v = provider->GetBool(rsKey, v);
    } else if (at && type == typeid(std::string)) {
        auto& v = *static_cast<std::string*>(at);
        v = provider->GetString(rsKey, v);
    } else if (at && type == typeid(engine::AnimationCurve)) {
        auto curve =
            Utils::AnimationCurveSerialization::DeserializeAnimationCurve(provider->GetString(rsKey, ""));
        if (curve)
            *static_cast<engine::AnimationCurve*>(at) = std::move(*curve);
        else
            engine::Log::Warning("Error while deserializing curve ");
    } else {
        SetOtherValue(owner, o, field, rsKey, *provider);
    }
}

// Every other type goes through the field's JSON codec: an enumeration by its member's name, anything else
// from the JSON text of the value.
void XConfig::SetOtherValue(void* owner, const RemoteVarContainer& o, const engine::FieldAccessor& field,
                            const std::string& rsKey, const IXConfigRemoteConfigProvider& provider) {
    const std::string where = o.ClassName() + "." + field.Name;
    const engine::Json current = field.Save(owner, {});
    engine::Json value;
    if (field.Kind == engine::FieldKind::Enum) {
        value = provider.GetString(rsKey, current.is_string() ? current.get<std::string>() : "");
    } else {
        if (!provider.HasKey(rsKey)) return;
        std::string text = provider.GetString(rsKey, "");
        if (text.empty()) {
            // The analytics provider answers every key, so its empty text only means it has none. The
            // service's empty value clears a list; other values have no empty form and stay.
            if (&provider == analyticsProvider.get() || field.Kind != engine::FieldKind::List) return;
            value = engine::Json::array();
        } else {
            if (engine::JsonError error; !engine::ParseJson(text, value, error)) {
                engine::Log::Error("XConfig: remote value of \"" + rsKey + "\" for " + where +
                                   " is not valid JSON (" + error.Detail() + "); keeping the current value");
                return;
            }
        }
    }
    engine::LoadContext ctx("remote key \"" + rsKey + "\" for " + where);
    field.Load(owner, value, ctx);
    if (!ctx.HasErrors()) return;
    // A codec may have written part of a list or record before it failed.
    engine::LoadContext restore(where);
    field.Load(owner, current, restore);
    std::string errors;
    for (auto& e : ctx.Errors()) errors += (errors.empty() ? "" : "; ") + e;
    engine::Log::Error("XConfig: " + errors + "; keeping the current value");
}

}  // namespace Classes::Core::Config
