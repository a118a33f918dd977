// A designer-set range that varies over time: two curves, and a random value between them at a given time.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/FieldTable.h"

namespace Classes::Core::Utils {

class CurveMinMax {
public:
    engine::AnimationCurve Min;
    engine::AnimationCurve Max;

    // Uniform between Min and Max at t, both ends included (in either order), from the engine's shared
    // random sequence.
    float Evaluate(float t) const;

    static void Describe(engine::FieldTable<CurveMinMax>& t);
};

}  // namespace Classes::Core::Utils
