// The post-processing switches of a camera. Post-process effects (colour enhancement, anti-aliasing) are
// image effects that each switch on and off by their own enable flag; a PostProcessLayer on the same object
// is the master switch: while it is disabled every post-process effect there lets the picture through.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/ShaderImageEffect.h"

namespace engine {

class PostProcessLayer : public Behaviour {
public:
    static void Describe(FieldTable<PostProcessLayer>&) {}
};

class PostProcessEffect : public ShaderImageEffect {
public:
    using ShaderImageEffect::ShaderImageEffect;
    static void Describe(FieldTable<PostProcessEffect>& t) { t.Include<ShaderImageEffect>(); }

protected:
    bool ShouldDraw() const override;
};

}  // namespace engine
