#include "framework/utils/LoopableTweenData.h"

namespace Classes::Core::Utils {

void LoopableTweenData::Describe(engine::FieldTable<LoopableTweenData>& t) {
    // Records cannot include a base table, so the inherited fields are listed here, first and in order.
    t.Field("Ease", &LoopableTweenData::Ease);
    t.Field("Time", &LoopableTweenData::Time);
    t.Field("Loops", &LoopableTweenData::Loops);
    t.Field("LoopType", &LoopableTweenData::LoopType);
}

}  // namespace Classes::Core::Utils
