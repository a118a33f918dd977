/*
 * Decides whether a feedback request becomes a haptic pattern, a plain vibration or nothing.
 * Trigger finds the scene's TapticEffect and passes the request to TriggerFeedback, which asks the
 * stored setting first and the device second. The setting lives in the settings database under one
 * key and not in the object, so instances share it.
 */
#include "framework/effects/TapticEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/effects/GameEffectsBase.h"
#include "framework/storage/GameDatabaseController.h"

namespace Classes::Core::Effects {

namespace {

Storage::IGameDatabase& Database() {
    return Storage::GameDatabaseController::Database();
}

// The plain vibration of a phone: one firm buzz.
constexpr float kFallbackStrength = 1.0f;
constexpr float kFallbackSeconds = 0.4f;

}  // namespace

void TapticEffect::Describe(engine::FieldTable<TapticEffect>& t) {
    t.Action("SwitchEnabled", &TapticEffect::SwitchEnabled);
}

bool TapticEffect::IsTapticEnabled() const {
    if (!Database().ContainsKey(StorageKey)) Database().SetBool(StorageKey, true);
    return Database().GetBool(StorageKey);
}

void TapticEffect::SetIsTapticEnabled(bool value) {
    Database().SetBool(StorageKey, value);
}

void TapticEffect::SwitchEnabled() {
    // On a store without the key, IsTapticEnabled first writes and then reads back true, so the
    // first switch stores false.
    SetIsTapticEnabled(!IsTapticEnabled());
}

bool TapticEffect::IsTapticSupportedOnDevice() const {
    return engine::Haptics::canPlay();
}

void TapticEffect::Trigger(FeedbackType type, bool vibrationFallback) {
    TapticEffect* effect = GameEffectsBase::GetEffectInstanceInInstance<TapticEffect>();
    if (!effect) {
        engine::Log::Error("TapticEffect.Trigger: no TapticEffect among the scene's effects; no feedback");
        return;
    }
    effect->TriggerFeedback(type, vibrationFallback);
}

void TapticEffect::TriggerFeedback(FeedbackType type, bool vibrationFallback) {
    // Checked before the device, so turning the setting off silences the fallback vibration too.
    if (!IsTapticEnabled()) return;
    if (IsTapticSupportedOnDevice())
        engine::Haptics::Play(type);
    else if (vibrationFallback)
        engine::Haptics::Vibrate(kFallbackStrength, kFallbackSeconds);
}

}  // namespace Classes::Core::Effects

TIPSY_COMPONENT(Classes::Core::Effects::TapticEffect);
