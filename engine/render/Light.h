// The scene's sun: a directional light shining along its object's +Z, with a colour, an intensity and a
// shadow map (its resolution and reach come from QualitySettings). The renderer uses the brightest enabled
// directional light of the scene.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {

class Scene;

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
public:
    LightType Type = LightType::Directional;
    engine::Color Color = engine::Color(1.0f, 0.96f, 0.88f, 1);
    float Intensity = 1;
    LightShadows Shadows = LightShadows::Soft;
    float ShadowStrength = 0.75f;   // 0: shadows invisible, 1: only ambient light in the shadow
    float ShadowBias = 0.05f;       // world units along the light
    float ShadowNormalBias = 0.4f;  // shadow-map texels along the surface normal

    static void Describe(FieldTable<Light>& t);
    static Light* MainIn(const Scene* scene);

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

}  // namespace engine
