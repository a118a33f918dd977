// A screen-transition wipe through "Hidden/CircleWipe": CoverColor closes in from the rim towards a focus
// point, leaving an opening with a ragged, slowly wobbling edge. Cutoff drives it: 0 shows the whole picture,
// 1 covers all of it, and in between the opening's radius shrinks evenly (0.5 leaves about half of the
// focus-to-farthest-corner distance open).
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/ShaderImageEffect.h"

namespace engine {

class CircleWipeEffect : public ShaderImageEffect {
public:
    float Cutoff = 0;                   // 0 to 1; "_Cutoff"
    Vector2 FocusPoint = {0.5f, 0.5f};  // where the opening closes, (0, 0) bottom-left to (1, 1) top-right
    Color CoverColor = Color::black();  // its alpha is how opaque the cover is
    float EdgeNoise = 0.3f;             // 0 to 1: how ragged the edge is
    float NoiseScale = 7;               // bumps around the circle
    float EdgeSoftness = 2;             // pixels of blend at the edge

    CircleWipeEffect() : ShaderImageEffect("Hidden/CircleWipe") {}
    static void Describe(FieldTable<CircleWipeEffect>& t);

protected:
    void SetProperties(Material& m) override;
    bool AtRest() const override { return Cutoff <= 0 || CoverColor.a <= 0; }
};

}  // namespace engine
