/*
 * Lists the sizes a child can ask of its layout group, and its ignoreLayout flag, in the
 * component's field table under their member names; LayoutGroup does the arithmetic on them.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/FieldCodecs.h"

namespace engine {

void LayoutElement::Describe(FieldTable<LayoutElement>& t) {
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    t.Field("minWidth", &LayoutElement::minWidth);
    t.Field("minHeight", &LayoutElement::minHeight);
    t.Field("preferredWidth", &LayoutElement::preferredWidth);
    t.Field("preferredHeight", &LayoutElement::preferredHeight);
    t.Field("flexibleWidth", &LayoutElement::flexibleWidth);
    t.Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

}  // namespace engine

TIPSY_COMPONENT(engine::LayoutElement);
