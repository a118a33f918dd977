/*
 * Registers the anti-aliasing effect, describes its three tuning values on top of the post-process
 * base's fields, and copies them unclamped to the material when properties are set.
 */
#include "engine/render/FxaaEffect.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

TIPSY_COMPONENT(engine::FxaaEffect);

void FxaaEffect::Describe(FieldTable<FxaaEffect>& t) {
    t.Include<PostProcessEffect>();
    t.Field("SpanMax", &FxaaEffect::SpanMax);
    t.Field("ReduceMul", &FxaaEffect::ReduceMul);
    t.Field("ReduceMin", &FxaaEffect::ReduceMin);
}

void FxaaEffect::SetProperties(Material& m) {
    m.SetFloat("_SpanMax", SpanMax);
    m.SetFloat("_ReduceMul", ReduceMul);
    m.SetFloat("_ReduceMin", ReduceMin);
}

}  // namespace engine
