/*
 * Plays a short field-of-view pulse on the main camera as a sequence of two tweens, one to the
 * offset value and one back. StartBlink first ends a running pulse, then keeps the starting field
 * of view in currentInitialZoom, which KillCurrentBlinkTween puts back if the pulse is cut short.
 * The delayed overload waits in a routine and then takes the same path.
 */
#include "framework/effects/ZoomBlinkEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace Classes::Core::Effects {

const ZoomBlinkEffect::ZoomBlinkInfo ZoomBlinkEffect::Short(0.03f, 0.055f, engine::Ease::Linear);
const ZoomBlinkEffect::ZoomBlinkInfo ZoomBlinkEffect::ShortOpposite(-0.2f, 0.1f, engine::Ease::Linear);

void ZoomBlinkEffect::ZoomBlinkInfo::Describe(engine::FieldTable<ZoomBlinkInfo>& t) {
    t.Field("ZoomOffset", &ZoomBlinkInfo::ZoomOffset);
    t.Field("ZoomPhaseTime", &ZoomBlinkInfo::ZoomPhaseTime);
    t.Field("ZoomEase", &ZoomBlinkInfo::ZoomEase);
    t.Field("EndValue", &ZoomBlinkInfo::EndValue);
    t.Field("OutSpeed", &ZoomBlinkInfo::OutSpeed);
}

void ZoomBlinkEffect::Describe(engine::FieldTable<ZoomBlinkEffect>& t) {
    t.Field("currentInitialZoom", &ZoomBlinkEffect::currentInitialZoom);
}

void ZoomBlinkEffect::StartBlink(const ZoomBlinkInfo& info) {
    // Must come before the field of view is read: a pulse from 60 cut off at 60.02 would otherwise
    // make 60.02 the new start.
    KillCurrentBlinkTween();
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Error("ZoomBlinkEffect on \"" + gameObject()->name() + "\": no main camera to zoom");
        return;
    }
    const float f = camera->FieldOfView;
    currentInitialZoom = f;
    currentBlinkInfo = info;
    // With the default EndValue of -1, Short goes from 60 to 60.03 and back to 60; 0 counts as a
    // real target.
    const float end = info.EndValue >= 0 ? info.EndValue : f;
    engine::Ref<engine::Camera> cam(camera);
    auto fov = [cam](float target, float time, engine::Ease ease) {
        return engine::Tween::To([cam] { return cam->FieldOfView; }, [cam](float v) { cam->FieldOfView = v; },
                                 target, time)
            .SetEase(ease)
            .SetTarget(cam.get());
    };
    engine::Ref<ZoomBlinkEffect> self(this);
    currentBlinkTween = engine::Sequence::Create()
                            .Insert(0, fov(f + info.ZoomOffset, info.ZoomPhaseTime, info.ZoomEase))
                            .Insert(info.ZoomPhaseTime, fov(end, info.ZoomPhaseTime, info.ZoomEase))
                            .SetTarget(camera)
                            .OnComplete([self] {
                                // The component may be destroyed before the sequence completes.
                                if (self) self->currentBlinkTween = {};
                            });
}

void ZoomBlinkEffect::StartBlink(const ZoomBlinkInfo& info, float delay) {
    StartRoutine(BlinkAfter(info, delay));
}

// Takes info by value because the routine outlives the caller's reference.
engine::Routine ZoomBlinkEffect::BlinkAfter(ZoomBlinkInfo info, float delay) {
    co_yield engine::WaitForSeconds{delay};
    StartBlink(info);
}

void ZoomBlinkEffect::KillCurrentBlinkTween() {
    // After a completed pulse nothing is restored, so a chosen EndValue stands.
    if (!currentBlinkTween.IsActive()) return;
    currentBlinkTween.Kill(false);
    currentBlinkTween = {};
    if (engine::Camera* camera = engine::Camera::main()) camera->FieldOfView = currentInitialZoom;
}

}  // namespace Classes::Core::Effects

TIPSY_COMPONENT(Classes::Core::Effects::ZoomBlinkEffect);
