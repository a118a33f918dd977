/*
 * StartEffect clears what is running, enables the renderer and builds one sequence of two tweens
 * that write the renderer's Displacement. When the sequence completes, StopCurrentEffect sets the
 * distortion to 0 and drops the handle, the same path an early stop takes. At 0, a renderer with
 * its camera and material set reports that it does not change the picture.
 */
#include "framework/effects/FishEyeEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Log.h"

namespace Classes::Core::Effects {

void FishEyeEffect::FishEyeInfo::Describe(engine::FieldTable<FishEyeInfo>& t) {
    t.Field("DisplacementAmount", &FishEyeInfo::DisplacementAmount);
    t.Field("InTime", &FishEyeInfo::InTime);
    t.Field("OutTime", &FishEyeInfo::OutTime);
    t.Field("InEase", &FishEyeInfo::InEase);
    t.Field("OutEase", &FishEyeInfo::OutEase);
    t.Field("StopTime", &FishEyeInfo::StopTime);
}

void FishEyeEffect::Describe(engine::FieldTable<FishEyeEffect>& t) {
    t.Field("Renderer", &FishEyeEffect::Renderer);
}

void FishEyeEffect::StartEffect(const FishEyeInfo& info) {
    // Must come first, so that the new rise starts from 0 and the old sequence no longer writes to
    // the same value.
    StopCurrentEffect();
    if (!Renderer) {
        engine::Log::Error("FishEyeEffect on \"" + gameObject()->name() +
                           "\": no Renderer set; nothing to drive");
        return;
    }
    Renderer->setEnabled(true);
    engine::Ref<FishEyeEffectRenderer> r = Renderer;
    auto displacement = [r](float target, float time, engine::Ease ease) {
        return engine::Tween::To([r] { return r->Displacement; }, [r](float v) { r->Displacement = v; },
                                 target, time)
            .SetEase(ease)
            .SetTarget(r.get());
    };
    engine::Ref<FishEyeEffect> self(this);
    // The hold is the gap between the two tweens: with InTime 0.5, StopTime 1 and OutTime 0.25 the
    // fall starts at 0.5 + 1 = 1.5 s and ends at 1.75 s.
    currentEffectTween = engine::Sequence::Create()
                             .Insert(0, displacement(info.DisplacementAmount, info.InTime, info.InEase))
                             .Insert(info.InTime + info.StopTime, displacement(0, info.OutTime, info.OutEase))
                             .SetTarget(Renderer.get())
                             .OnComplete([self] {
                                 if (self) self->StopCurrentEffect();
                             });
}

void FishEyeEffect::StopCurrentEffect() {
    // Comes before the active check, so the distortion is cleared even when no sequence is
    // running.
    if (Renderer) Renderer->Displacement = 0;
    if (!currentEffectTween.IsActive()) return;
    currentEffectTween.Kill(false);
    currentEffectTween = {};
}

}  // namespace Classes::Core::Effects

TIPSY_COMPONENT(Classes::Core::Effects::FishEyeEffect);
