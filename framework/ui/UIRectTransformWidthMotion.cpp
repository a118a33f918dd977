/*
 * Adds to the width on every update, starting from the width the rectangle has at that moment, so
 * a change made elsewhere is carried on from.
 */
#include "framework/ui/UIRectTransformWidthMotion.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace Classes::Core::UI {

void UIRectTransformWidthMotion::Describe(engine::FieldTable<UIRectTransformWidthMotion>& t) {
    t.Field("Speed", &UIRectTransformWidthMotion::Speed);
    t.Field("Transform", &UIRectTransformWidthMotion::Transform);
}

void UIRectTransformWidthMotion::Update() {
    if (!Transform) return;
    // Axis 0 is the horizontal one. A Speed of 120 over a 0.02 s frame adds 2.4 units.
    Transform->SetSizeWithCurrentAnchors(0, Transform->rect().width + Speed * engine::Time::deltaTime());
}

}  // namespace Classes::Core::UI

TIPSY_COMPONENT(Classes::Core::UI::UIRectTransformWidthMotion);
