/*
 * Passes the wipe's settings to its shader: Describe registers the fields by name after those of
 * ShaderImageEffect, and SetProperties copies their current values into the material it is given.
 */
#include "engine/render/CircleWipeEffect.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

TIPSY_COMPONENT(engine::CircleWipeEffect);

void CircleWipeEffect::Describe(FieldTable<CircleWipeEffect>& t) {
    t.Include<ShaderImageEffect>();
    t.Field("Cutoff", &CircleWipeEffect::Cutoff);
    t.Field("FocusPoint", &CircleWipeEffect::FocusPoint);
    t.Field("CoverColor", &CircleWipeEffect::CoverColor);
    t.Field("EdgeNoise", &CircleWipeEffect::EdgeNoise);
    t.Field("NoiseScale", &CircleWipeEffect::NoiseScale);
    t.Field("EdgeSoftness", &CircleWipeEffect::EdgeSoftness);
}

void CircleWipeEffect::SetProperties(Material& m) {
    m.SetFloat("_Cutoff", Cutoff);
    // The property is set as a four-component vector, so the 2D point fills x and y and the rest
    // is zero.
    m.SetVector("_FocusPoint", {FocusPoint.x, FocusPoint.y, 0, 0});
    m.SetColor("_Color", CoverColor);
    m.SetFloat("_EdgeNoise", EdgeNoise);
    m.SetFloat("_NoiseScale", NoiseScale);
    m.SetFloat("_EdgeSoftness", EdgeSoftness);
}

}  // namespace engine
