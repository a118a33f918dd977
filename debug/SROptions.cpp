/*
 * Builds one list of options whose closures look up their target at each call, so the list can
 * exist before a scene does and survives scene changes. The Add functions fill it once, in the
 * constructor, and the list is not altered after that. Read, Write and Run ask Unavailable first
 * and only then call Get, Set or Invoke, because most of those closures dereference the target
 * without a check of their own. Change handlers are kept separately and are called only through
 * OnPropertyChanged.
 */
#include "debug/SROptions.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "framework/effects/ComfortSettings.h"
#include "game/GameState.h"
#include "game/camera/CameraController.h"
#include "game/characters/Player.h"
#include "game/controller/GameController.h"
#include "game/drunk/DrunkEffect.h"

namespace Classes::Debug {

namespace {

using Impl::GameController;
using Impl::GameState;
using Impl::Cameras::CameraController;
using Impl::Characters::Player;
using Impl::Drunk::DrunkEffect;

// The scene's instance of a service, without making one when the scene has none.
template <class T>
T* Existing() {
    // Player has no IsExist call here; the pointer from its Instance is itself the test for
    // presence.
    if constexpr (std::is_same_v<T, Player>)
        return Player::Instance();
    else
        return T::IsExist() ? T::Instance() : nullptr;
}

template <class T>
const char* TargetName() {
    // Each target type needs its own branch, since a type that matches none would reach the end
    // without a return value.
    if constexpr (std::is_same_v<T, GameController>) return "game controller";
    if constexpr (std::is_same_v<T, CameraController>) return "camera controller";
    if constexpr (std::is_same_v<T, Player>) return "player";
    if constexpr (std::is_same_v<T, DrunkEffect>) return "drunk effect";
}

template <class T>
std::function<std::string()> MissingFromScene() {
    // The lookup runs at each call, so an option becomes available as soon as its target appears.
    return [] {
        return Existing<T>() ? std::string() : std::string("no ") + TargetName<T>() + " in this scene";
    };
}

template <class V>
OptionValue ToOption(const V& v) {
    // OptionValue has no enumeration alternative, so an enumeration travels as its member's name;
    // the other types convert straight to their own alternative.
    if constexpr (std::is_enum_v<V>)
        return std::string(engine::FieldCodec<V>::NameOf(v));
    else
        return v;
}

// A value of the scene's T read and written through the given accessors.
template <class T, class V>
SROption Value(std::string category, std::string name, std::function<V(T&)> get,
               std::function<void(T&, V)> set = {}) {
    // The kind follows from the setter: leaving it out makes the option read-only.
    SROption o{std::move(category), std::move(name), set ? OptionKind::ReadWrite : OptionKind::Read};
    o.Unavailable = MissingFromScene<T>();
    // Existing is dereferenced unchecked, so Unavailable must have returned an empty text just
    // before.
    o.Get = [get] { return ToOption(get(*Existing<T>())); };
    // The test has to be made at compile time: std::get for an enumeration type would not compile,
    // because the variant has no such alternative. For the other types std::get throws on a
    // mismatch, which Write prevents by comparing the indices first.
    if constexpr (!std::is_enum_v<V>)  // enumerations are only read
        if (set) o.Set = [set](const OptionValue& v) { set(*Existing<T>(), std::get<V>(v)); };
    return o;
}

// A public field of the scene's T, read and written in place.
template <class T, class V>
SROption Field(std::string category, std::string name, V T::*member) {
    // V is the member's own type and must be one of the variant's alternatives, or the std::get in
    // Value does not compile.
    return Value<T, V>(
        std::move(category), std::move(name), [member](T& t) { return t.*member; },
        [member](T& t, V v) { t.*member = v; });
}

// An option whose target this game does not have yet.
SROption NotBuilt(std::string category, std::string name, OptionKind kind, std::string reason) {
    // Get, Set and Invoke stay empty. The reason must not be empty, for it is what makes Read,
    // Write and Run stop early.
    SROption o{std::move(category), std::move(name), kind};
    o.Unavailable = [reason] { return reason; };
    return o;
}

const char* const NoAdNetwork = "no ad network in this build";
const char* const NoStore = "no store's rating prompt in this build";

void AddGameController(std::vector<SROption>& list) {
    // The value type is spelled out because it cannot be deduced from a lambda passed as a
    // std::function. Reads and writes go through the controller's two overloads, not a field.
    list.push_back(Value<GameController, int>(
        "GameController", "CurrentLevelNumber", [](GameController& c) { return c.CurrentLevelNumber(); },
        [](GameController& c, int v) { c.CurrentLevelNumber(v); }));
    // No setter is given, so the state can be looked at but not changed from the panel.
    list.push_back(Value<GameController, GameState>("GameController", "CurrentState",
                                                    [](GameController& c) { return c.CurrentState; }));
}

// All these options share one reason, so the panel shows it once on the folded header instead of
// on each row.
void AddAdsController(std::vector<SROption>& list) {
    for (const char* action : {"ShowInterstitial", "LoadInterstitial", "ShowBanner", "DestroyBanner",
                               "ShowRewardedVideo", "InitAds"})
        list.push_back(NotBuilt("AdsController", action, OptionKind::Action, NoAdNetwork));
    for (const char* value : {"InterstitialInterval", "BannerShowMaxDelay"})
        list.push_back(NotBuilt("AdsController", value, OptionKind::ReadWrite, NoAdNetwork));
    for (const char* value : {"IsInterstitialAvailable", "IsRewardedVideoAvailable"})
        list.push_back(NotBuilt("AdsController", value, OptionKind::Read, NoAdNetwork));
}

void AddStoreReviewController(std::vector<SROption>& list) {
    // As with the ads, the single shared reason lets the panel fold the whole category under one
    // explanation.
    for (const char* value : {"MinRequestShowTime", "MinLevel"})
        list.push_back(NotBuilt("StoreReviewController", value, OptionKind::ReadWrite, NoStore));
}

void AddDrunkEffect(std::vector<SROption>& list) {
    const char* c = "DrunkEffect";
    // Field takes the value type from the member pointer, so a change of the member's type carries
    // over to the widget the panel picks.
    list.push_back(Field(c, "IsSupported", &DrunkEffect::IsSupported));
    list.push_back(Field(c, "Wavy", &DrunkEffect::Wavy));
    list.push_back(Field(c, "Distortion", &DrunkEffect::Distortion));
    list.push_back(Field(c, "DistortionWave", &DrunkEffect::DistortionWave));
    list.push_back(Field(c, "DistortionWaveLowHP", &DrunkEffect::DistortionWaveLowHP));
    list.push_back(Field(c, "Fade", &DrunkEffect::Fade));
    list.push_back(Field(c, "FadeLowHP", &DrunkEffect::FadeLowHP));
}

void AddPlayer(std::vector<SROption>& list) {
    const char* c = "Player";
    // These writes assign the members directly. Nothing here clamps them or keeps one in step with
    // another, so CurrentHealth may be set above MaxHealth.
    list.push_back(Field(c, "MaxHealth", &Player::MaxHealth));
    list.push_back(Field(c, "CurrentHealth", &Player::CurrentHealth));
    list.push_back(Field(c, "UseHighQualityCollisionDetection", &Player::UseHighQualityCollisionDetection));
    list.push_back(Field(c, "ControlSmoothTime", &Player::ControlSmoothTime));
    list.push_back(Field(c, "ForwardMovingAnimatorSpeed", &Player::ForwardMovingAnimatorSpeed));
    list.push_back(Field(c, "IdleAnimatorSpeed", &Player::IdleAnimatorSpeed));
    list.push_back(Field(c, "NormalizeJoystickInput", &Player::NormalizeJoystickInput));
    list.push_back(Field(c, "IsOutlineEnabled", &Player::IsOutlineEnabled));
}

void AddCameraController(std::vector<SROption>& list) {
    const char* c = "CameraController";
    list.push_back(Field(c, "CustomDefaultFov", &CameraController::CustomDefaultFov));
    list.push_back(Field(c, "FollowSmoothPosition", &CameraController::FollowSmoothPosition));
    list.push_back(Field(c, "FollowSmoothRotation", &CameraController::FollowSmoothRotation));
    list.push_back(Field(c, "FollowSmoothFOV", &CameraController::FollowSmoothFOV));
    list.push_back(Field(c, "FollowLookAtForwardDistance", &CameraController::FollowLookAtForwardDistance));
    list.push_back(Field(c, "UseFadeScreenTranslation", &CameraController::UseFadeScreenTranslation));
    // The three switches go through the controller's own setters rather than a member, so whatever
    // a setter does besides storing the flag happens here too.
    list.push_back(Value<CameraController, bool>(
        c, "ColorEnhancementEnabled", [](CameraController& cc) { return cc.ColorEnhancementEnabled(); },
        [](CameraController& cc, bool v) { cc.SetColorEnhancementEnabled(v); }));
    list.push_back(Value<CameraController, bool>(
        c, "AntiAliasingEnabled", [](CameraController& cc) { return cc.AntiAliasingEnabled(); },
        [](CameraController& cc, bool v) { cc.SetAntiAliasingEnabled(v); }));
    list.push_back(Value<CameraController, bool>(
        c, "PostEffectsLayerEnabled", [](CameraController& cc) { return cc.PostEffectsLayerEnabled(); },
        [](CameraController& cc, bool v) { cc.SetPostEffectsLayerEnabled(v); }));
}

// The player's comfort setting, kept in the settings store.
void AddComfort(std::vector<SROption>& list) {
    using Core::Effects::ComfortSettings;
    SROption o{"ComfortSettings", "DrunkStrength", OptionKind::ReadWrite};
    // The setting is reached through static calls and needs no scene object. The function must
    // still be set, because Read, Write and Run call it untested and an empty std::function
    // throws.
    o.Unavailable = [] { return std::string(); };
    // The cast makes the stored alternative an int, which selects the slider in the panel and
    // matches the std::get<int> in Set.
    o.Get = [] { return OptionValue(static_cast<int>(ComfortSettings::DrunkStrength())); };
    o.Set = [](const OptionValue& v) { ComfortSettings::SetDrunkStrength(std::get<int>(v)); };
    // The ends come from the setting's own limits, so the slider follows them if they change.
    o.Range = {static_cast<float>(ComfortSettings::MinDrunkStrength),
               static_cast<float>(ComfortSettings::MaxDrunkStrength)};
    list.push_back(std::move(o));
}

}  // namespace

SROptions::SROptions() {
    // The order of these calls is the order in the panel. Each one adds a single category in one
    // go, which keeps the category's options together as the panel's grouping requires.
    AddGameController(options);
    AddAdsController(options);
    AddStoreReviewController(options);
    AddDrunkEffect(options);
    AddPlayer(options);
    AddCameraController(options);
    AddComfort(options);
}

SROptions& SROptions::Current() {
    // Built on the first call, which needs no scene because the closures are only stored, not run.
    static SROptions current;
    return current;
}

// Gives the first match of a linear search. The pointer stays valid as long as the SROptions
// object, since the list does not change after construction.
const SROption* SROptions::Find(const std::string& category, const std::string& name) const {
    auto it = std::find_if(options.begin(), options.end(),
                           [&](const SROption& o) { return o.Category == category && o.Name == name; });
    return it == options.end() ? nullptr : &*it;
}

std::optional<OptionValue> SROptions::Read(const SROption& option) const {
    // The tests run left to right: availability is settled before Get is reached, as Get
    // dereferences its target.
    if (option.Kind == OptionKind::Action || !option.Unavailable().empty() || !option.Get)
        return std::nullopt;
    return option.Get();
}

// Checks availability, then kind, then type, and calls Set only after all three pass. Availability
// comes first because the type check calls Get, which needs a live target.
bool SROptions::Write(const SROption& option, const OptionValue& value) const {
    const std::string where = "SROptions: " + option.Category + "." + option.Name;
    if (const std::string why = option.Unavailable(); !why.empty()) {
        engine::Log::Warning(where + " not written: " + why);
        return false;
    }
    if (option.Kind != OptionKind::ReadWrite || !option.Set) {
        engine::Log::Warning(where + " is read-only");
        return false;
    }
    // The types must match exactly, with no conversion: a float 3 sent to an int option is
    // refused, since the variant indices are 2 and 1.
    if (option.Get && option.Get().index() != value.index()) {
        engine::Log::Warning(where + " not written: " + ToText(value) + " is of the wrong type");
        return false;
    }
    option.Set(value);
    return true;
}

bool SROptions::Run(const SROption& option) const {
    // Unlike Write, a refusal here leaves no log line; the caller has only the return value.
    if (option.Kind != OptionKind::Action || !option.Unavailable().empty() || !option.Invoke) return false;
    option.Invoke();
    return true;
}

int SROptions::AddPropertyChanged(PropertyChangedHandler handler) {
    propertyChanged.emplace_back(nextHandlerId, std::move(handler));
    // Ids count up from 1 and are not reused after a removal, so removing with an old id cannot
    // hit a newer handler.
    return nextHandlerId++;
}

void SROptions::RemovePropertyChanged(int id) {
    // An unknown id removes nothing.
    std::erase_if(propertyChanged, [id](const auto& h) { return h.first == id; });
}

void SROptions::OnPropertyChanged(const std::string& propertyName) {
    // Working on the copy also means that a handler added during the call waits for the next one,
    // while a handler removed by another still runs this time.
    auto handlers = propertyChanged;  // a handler may remove itself
    for (auto& [id, handler] : handlers) handler(*this, propertyName);
}

std::string ToText(const OptionValue& value) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            char text[32];
            // %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", where
            // std::to_string would give "0.500000", and 1234567 gives "1.23457e+06".
            std::snprintf(text, sizeof(text), "%g", f);
            return text;
        }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace Classes::Debug
