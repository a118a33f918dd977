/*
 * Turns pointer events into a pressed state and clicks, and each late update turns that state into
 * a tint on the target graphic. Pointer handlers only record or act; the colour is written in
 * LateUpdate alone, from the base colour taken in Awake. A click runs the code listeners first and
 * then the content calls, which look their action up by name at that moment.
 */
#include "engine/ui/Button.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void ButtonCall::Describe(FieldTable<ButtonCall>& t) {
    t.Field("target", &ButtonCall::target);
    t.Field("component", &ButtonCall::component);
    t.Field("method", &ButtonCall::method);
}

bool ButtonCall::Invoke(const GameObject& button) const {
    if (target) {
        for (const auto& c : target->Components()) {
            // An empty component name lets every component through. One without a field table, or
            // whose field is missing or no action, is passed over and the search goes on; the
            // first match ends it.
            if (!component.empty() && c->type().Name != component) continue;
            const FieldAccessor* f = c->type().Fields ? FindField(*c->type().Fields, method) : nullptr;
            if (!f || !f->IsAction()) continue;
            f->Invoke(static_cast<Component*>(c.get()));
            return true;
        }
    }
    Log::Error("Button " + button.name() + ": no action " + (component.empty() ? "" : component + ".") +
               method + " on " + (target ? target->name() : std::string("a missing object")));
    return false;
}

void Button::Describe(FieldTable<Button>& t) {
    t.Field("interactable", &Button::interactable);
    t.Field("targetGraphic", &Button::targetGraphic);
    t.Field("normalColor", &Button::normalColor);
    t.Field("pressedColor", &Button::pressedColor);
    t.Field("disabledColor", &Button::disabledColor);
    t.Field("onClickCalls", &Button::onClickCalls);
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    // Taken once, because LateUpdate overwrites the graphic's colour; multiplying the current
    // colour instead would darken it further on each update.
    if (targetGraphic) baseColor = targetGraphic->color;
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::For(gameObject()).Interactable; }

void Button::LateUpdate() {
    if (!targetGraphic) return;
    // Disabled wins over pressed, so a button switched off while held shows the disabled tint.
    Color tint = !IsInteractable() ? disabledColor : pressed ? pressedColor : normalColor;
    targetGraphic->color = baseColor * tint;
}

void Button::OnPointerDown(PointerEventData&) { pressed = IsInteractable(); }
void Button::OnPointerUp(PointerEventData&) { pressed = false; }

// Asks again at release, since the button or a group above may have been switched off after the
// press.
void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Click();
}

void Button::Click() {
    auto listeners = onClick;  // a listener may change the list
    for (auto& f : listeners)
        if (f) f();
    // Copied after the listeners have run, so their changes to the content calls count for this
    // click, while changes made by the calls themselves do not disturb the loop.
    auto calls = onClickCalls;
    for (const ButtonCall& call : calls) call.Invoke(*gameObject());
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
