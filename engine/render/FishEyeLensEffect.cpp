/*
 * Registers the lens, describes its one field on top of the base's, and passes it to the shader
 * without clamping.
 */
#include "engine/render/FishEyeLensEffect.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

TIPSY_COMPONENT(engine::FishEyeLensEffect);

void FishEyeLensEffect::Describe(FieldTable<FishEyeLensEffect>& t) {
    t.Include<ShaderImageEffect>();
    t.Field("Distortion", &FishEyeLensEffect::Distortion);
}

void FishEyeLensEffect::SetProperties(Material& m) {
    m.SetFloat("_Distortion", Distortion);
}

}  // namespace engine
