/*
 * Builds one sequence that holds a looping alpha tween for each standard material under an object.
 * Each material is recorded, switched to transparent and made opaque in colour before its tween is
 * added, and the tween's completion puts the recorded state back.
 */
#include "game/fade/ObjectFadeBlinker.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "framework/utils/extensions/ColorExtensions.h"
#include "game/fade/StandardMaterialState.h"

namespace Classes::Impl::Fade {

void ObjectFadeBlinker::ObjectFadeBlinkInfo::Describe(engine::FieldTable<ObjectFadeBlinkInfo>& t) {
    t.Field("FadeInTween", &ObjectFadeBlinkInfo::FadeInTween);
    t.Field("FadeOutTween", &ObjectFadeBlinkInfo::FadeOutTween);
    t.Field("MinAlpha", &ObjectFadeBlinkInfo::MinAlpha);
    t.Field("BlinksAmount", &ObjectFadeBlinkInfo::BlinksAmount);
}

namespace {

// One standard material is enough; empty slots are skipped.
bool HasStandardMaterial(const engine::Renderer& renderer) {
    for (const engine::MaterialPtr& m : renderer.Materials)
        if (m && StandardMaterialState::IsStandard(*m)) return true;
    return false;
}

}  // namespace

engine::Sequence ObjectFadeBlinker::StartOn(engine::GameObject* obj, const ObjectFadeBlinkInfo& info) {
    engine::Sequence sequence = engine::Sequence::Create();
    // Without an object the caller still gets a valid, empty sequence.
    if (!obj) return sequence;
    for (engine::Renderer* renderer : obj->GetComponentsInChildren<engine::Renderer>()) {
        // Only renderers that blink get their own material copies; the others keep sharing (and batching).
        if (!HasStandardMaterial(*renderer)) continue;
        // Called for its effect: it gives the renderer its own copies, which the loop then reads
        // from Materials. Without it the blink would show on other objects sharing the material.
        renderer->materials();
        for (const engine::MaterialPtr& owned : renderer->Materials) {
            if (!owned || !StandardMaterialState::IsStandard(*owned)) continue;
            // The tween's lambdas hold this shared pointer, so the material outlives its renderer
            // if need be.
            std::shared_ptr<engine::Material> m = owned;
            // Must come before the switch, or the transparent state would be recorded as the
            // original.
            const StandardMaterialState recorded = StandardMaterialState::Record(*m);
            StandardMaterialState::SwitchToTransparent(*m);
            m->setColor(Core::Extensions::WithAlpha(m->color(), 1));
            // Inserted at 0, so all materials blink together. Restart jumps back to alpha 1 after
            // each fall to MinAlpha: 3 blinks of 0.2 seconds take 0.6 seconds, and then the
            // material is restored.
            sequence.Insert(0, engine::Tween::ToAlpha([m] { return m->color(); },
                                                      [m](engine::Color c) { m->setColor(c); }, info.MinAlpha,
                                                      info.FadeInTween.Time)
                                   .SetEase(info.FadeInTween.Ease)
                                   .SetLoops(info.BlinksAmount, engine::LoopType::Restart)
                                   .OnComplete([m, recorded] { recorded.Restore(*m); }));
        }
    }
    return sequence;
}

}  // namespace Classes::Impl::Fade
