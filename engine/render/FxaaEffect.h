// Anti-aliasing as a pass over the finished picture ("Hidden/FXAA"): stair-stepped edges found by the luma
// of neighbouring pixels are blended along their direction, for the cost of nine texture reads a pixel and
// no multisampled buffers. A post-process effect.
#pragma once

#include "engine/render/PostProcessLayer.h"

namespace engine {

class FxaaEffect : public PostProcessEffect {
public:
    float SpanMax = 8;             // pixels: the longest blend along an edge
    float ReduceMul = 0.125f;      // damping of the blend in bright areas
    float ReduceMin = 1.0f / 128;  // damping floor, so flat areas stay as they are

    FxaaEffect() : PostProcessEffect("Hidden/FXAA") {}
    static void Describe(FieldTable<FxaaEffect>& t);

protected:
    void SetProperties(Material& m) override;
};

}  // namespace engine
