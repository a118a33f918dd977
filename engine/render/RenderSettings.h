// The scene's light environment: a sky-to-ground ambient gradient and fog towards the horizon. One per
// scene, on any object; without one the renderer uses these defaults.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

namespace engine {

class Scene;

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings : public Component {
public:
    Color AmbientSkyColor = Color(0.62f, 0.74f, 0.86f, 1);
    Color AmbientGroundColor = Color(0.36f, 0.38f, 0.42f, 1);
    bool Fog = true;
    Color FogColor = Color(0.055f, 0.486f, 0.525f, 1);
    engine::FogMode FogMode = engine::FogMode::Linear;
    float FogStartDistance = 40;  // world units from the camera (linear fog)
    float FogEndDistance = 120;
    float FogDensity = 0.01f;  // exponential fog

    static void Describe(FieldTable<RenderSettings>& t);
    // The scene's settings, or the defaults when it has none.
    static const RenderSettings& Of(const Scene* scene);
};

}  // namespace engine
