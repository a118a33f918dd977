#include "engine/ui/Button.h"

#include "engine/core/FieldCodecs.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Button::Describe(FieldTable<Button>& t) {
    t.Field("interactable", &Button::interactable);
    t.Field("targetGraphic", &Button::targetGraphic);
    t.Field("normalColor", &Button::normalColor);
    t.Field("pressedColor", &Button::pressedColor);
    t.Field("disabledColor", &Button::disabledColor);
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    if (targetGraphic) baseColor = targetGraphic->color;
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::For(gameObject()).Interactable; }

void Button::LateUpdate() {
    if (!targetGraphic) return;
    Color tint = !IsInteractable() ? disabledColor : pressed ? pressedColor : normalColor;
    targetGraphic->color = baseColor * tint;
}

void Button::OnPointerDown(PointerEventData&) { pressed = IsInteractable(); }
void Button::OnPointerUp(PointerEventData&) { pressed = false; }

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Click();
}

void Button::Click() {
    auto listeners = onClick;  // a listener may change the list
    for (auto& f : listeners)
        if (f) f();
}

void EventTrigger::OnPointerDown(PointerEventData& e) {
    for (auto& f : onPointerDown) f(e);
}

void EventTrigger::OnPointerUp(PointerEventData& e) {
    for (auto& f : onPointerUp) f(e);
}

}  // namespace engine

TIPSY_COMPONENT(engine::Button);
TIPSY_COMPONENT(engine::EventTrigger);
