/*
 * Registers the component, lists its fields by name and finds the settings a scene draws with. Of
 * falls back to one shared set of defaults, so callers need no null check.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/ValueCodecs.h"

TIPSY_ENUM_NAMES(engine::FogMode, {engine::FogMode::Linear, "Linear"},
                 {engine::FogMode::Exponential, "Exponential"},
                 {engine::FogMode::ExponentialSquared, "ExponentialSquared"});

namespace engine {

TIPSY_COMPONENT(engine::RenderSettings);

void RenderSettings::Describe(FieldTable<RenderSettings>& t) {
    t.Field("AmbientSkyColor", &RenderSettings::AmbientSkyColor);
    t.Field("AmbientGroundColor", &RenderSettings::AmbientGroundColor);
    t.Field("Fog", &RenderSettings::Fog);
    t.Field("FogColor", &RenderSettings::FogColor);
    t.Field("FogMode", &RenderSettings::FogMode);
    t.Field("FogStartDistance", &RenderSettings::FogStartDistance);
    t.Field("FogEndDistance", &RenderSettings::FogEndDistance);
    t.Field("FogDensity", &RenderSettings::FogDensity);
}

const RenderSettings& RenderSettings::Of(const Scene* scene) {
    // Built on first use and never changed. A reference to a scene's own settings, by contrast,
    // lasts only as long as that component does.
    static const RenderSettings defaults;
    if (!scene) return defaults;
    auto* s = scene->FindObjectOfType<RenderSettings>();
    return s ? *s : defaults;
}

}  // namespace engine
