#include "framework/effects/ShakeEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenTransform.h"
#include "framework/effects/ComfortSettings.h"

namespace Classes::Core::Effects {

void ShakeEffect::ShakeInfo::Describe(engine::FieldTable<ShakeInfo>& t) {
    t.Field("S", &ShakeInfo::S);
    t.Field("V", &ShakeInfo::V);
    t.Field("R", &ShakeInfo::R);
    t.Field("Time", &ShakeInfo::Time);
    t.Field("Delay", &ShakeInfo::Delay);
}

void ShakeEffect::Shake(const ShakeInfo& info) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Error("ShakeEffect on \"" + gameObject()->name() + "\": no main camera to shake");
        return;
    }
    engine::Transform* t = camera->transform();
    // The shake swings the camera about its rig, which must sit at the origin.
    if (engine::Transform* rig = t->parent()) rig->setPosition(engine::Vector3::zero());
    engine::Ref<ShakeEffect> self(this);
    // The player's comfort setting calms every camera shake; at its default the strength stays as given.
    const engine::Vector3 strength = info.S * ComfortSettings::Scale();
    engine::TweenTransform::ShakeRotation(t, info.Time, strength, info.V, info.R, true)
        .OnStart([self] {
            if (self) self->isShaking = true;
        })
        .OnComplete([self] {
            if (!self) return;
            self->actualShakeInfo.reset();
            self->isShaking = false;
        });
    actualShakeInfo = info;
}

}  // namespace Classes::Core::Effects

TIPSY_COMPONENT(Classes::Core::Effects::ShakeEffect);
