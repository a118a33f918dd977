// A pressable UI control: tints its target graphic while pressed or disabled and runs its click listeners
// when a press is released over it: the listeners added in code, then the calls its content binds. A canvas group that is not interactable turns it off too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// A click bound in content: the action `method` (an action of the component's field table) of the component
// named `component` on the `target` object; an empty component name takes the first component that has such
// an action.
class ButtonCall {
public:
    Ref<GameObject> target;
    std::string component;
    std::string method;

    static void Describe(FieldTable<ButtonCall>& t);
    // Runs the action; false, with an error line naming the button, when there is none to run.
    bool Invoke(const GameObject& button) const;
};

class Button : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // when empty, the graphic on this object
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Called on a click, in order of addition, before the calls bound in content.
    std::vector<std::function<void()>> onClick;
    std::vector<ButtonCall> onClickCalls;
    void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
    void RemoveAllListeners() { onClick.clear(); }

    static void Describe(FieldTable<Button>& t);
    bool IsInteractable() const;
    void Awake() override;
    void LateUpdate() override;  // keeps the tint in step with the state
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    // Runs the click as if pressed (keyboard activation, tests).
    void Click();

private:
    bool pressed = false;
    Color baseColor = Color::white();  // the graphic's own colour; the state tints multiply it
};

// Pointer down and up listeners for any UI object (hold-to-act controls).
class EventTrigger : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::vector<std::function<void(PointerEventData&)>> onPointerDown;
    std::vector<std::function<void(PointerEventData&)>> onPointerUp;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
};

}  // namespace engine
