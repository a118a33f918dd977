/*
 * Samples both curves at the same t and draws one random number between them, so two calls with
 * equal t can differ.
 */
#include "framework/utils/CurveMinMax.h"

#include "engine/core/Random.h"
#include "engine/core/ValueCodecs.h"

namespace Classes::Core::Utils {

float CurveMinMax::Evaluate(float t) const {
    return engine::Random::Range(Min.Evaluate(t), Max.Evaluate(t));
}

void CurveMinMax::Describe(engine::FieldTable<CurveMinMax>& t) {
    t.Field("Min", &CurveMinMax::Min);
    t.Field("Max", &CurveMinMax::Max);
}

}  // namespace Classes::Core::Utils
