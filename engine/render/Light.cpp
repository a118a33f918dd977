/*
 * Keeps a list of the enabled lights and picks a scene's main light from it. OnEnable adds a light
 * to the one list that all scenes share; OnDisable and the destructor take it out again, so no
 * pointer to a destroyed light stays behind for MainIn to follow.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ValueCodecs.h"

TIPSY_ENUM_NAMES(engine::LightType, {engine::LightType::Directional, "Directional"});
TIPSY_ENUM_NAMES(engine::LightShadows, {engine::LightShadows::None, "None"},
                 {engine::LightShadows::Hard, "Hard"}, {engine::LightShadows::Soft, "Soft"});

namespace engine {

TIPSY_COMPONENT(engine::Light);

namespace {
std::vector<Light*>& Enabled() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

void Light::Describe(FieldTable<Light>& t) {
    t.Field("Type", &Light::Type);
    t.Field("Color", &Light::Color);
    t.Field("Intensity", &Light::Intensity);
    t.Field("Shadows", &Light::Shadows);
    t.Field("ShadowStrength", &Light::ShadowStrength);
    t.Field("ShadowBias", &Light::ShadowBias);
    t.Field("ShadowNormalBias", &Light::ShadowNormalBias);
}

Light::~Light() {
    OnDisable();
}

void Light::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Light::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Null when the scene has no enabled directional light. A later light must be strictly brighter to
// win, so with intensities 1, 2 and 2 the second is returned.
Light* Light::MainIn(const Scene* scene) {
    Light* best = nullptr;
    for (Light* l : Enabled()) {
        if (l->gameObject()->scene() != scene || l->Type != LightType::Directional) continue;
        if (!best || l->Intensity > best->Intensity) best = l;
    }
    return best;
}

}  // namespace engine
