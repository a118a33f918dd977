/*
 * Lists the record's two fields by name in the field table.
 */
#include "framework/utils/TweenData.h"

namespace Classes::Core::Utils {

void TweenData::Describe(engine::FieldTable<TweenData>& t) {
    t.Field("Ease", &TweenData::Ease);
    t.Field("Time", &TweenData::Time);
}

}  // namespace Classes::Core::Utils
