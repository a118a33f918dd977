/*
 * Polls input in Update and calls Toggle on a fresh press; Toggle is also listed as an action in
 * the field table.
 */
#include "engine/app/sandbox/EffectToggle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

TIPSY_COMPONENT(engine::EffectToggle);

void EffectToggle::Describe(FieldTable<EffectToggle>& t) {
    t.Field("Effect", &EffectToggle::Effect);
    t.Field("Burst", &EffectToggle::Burst);
    t.Action("Toggle", &EffectToggle::Toggle);
}

void EffectToggle::Toggle() {
    if (ImageEffect* e = Effect.get()) {
        e->setEnabled(!e->enabled());
        Log::Info(std::string("Sandbox: image effect ") + (e->enabled() ? "on" : "off"));
    }
    // Independent of the effect: it plays on switching off as well as on, and even when no effect
    // is set.
    if (ParticleSystem* p = Burst.get()) p->Play();
}

void EffectToggle::Update() {
    if (Input::GetKeyDown(KeyCode::E) || Input::GetGamepadButtonDown(GamepadButton::Y)) Toggle();
}

}  // namespace engine
