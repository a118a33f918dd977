/*
 * Gives drawable UI components their shared fields and makes sure a RectTransform is there, adding
 * one on Awake when the object has none.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldCodecs.h"

namespace engine {

void Graphic::Describe(FieldTable<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

}  // namespace engine
