/*
 * Scales a button's inner content while the pointer is held and restores it afterwards. Waking
 * records the content's resting scale and adds both handlers to the object's event trigger. Each
 * handler derives its target from that scale and passes it to one shared tween slot, so a new
 * movement replaces the running one.
 */
#include "ui/celebrations/UIButtonInnerContentScale.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Button.h"

namespace Classes::UI {

void UIButtonInnerContentScale::Describe(engine::FieldTable<UIButtonInnerContentScale>& t) {
    t.Field("InnerContent", &UIButtonInnerContentScale::InnerContent);
    t.Field("ScaleMultiplier", &UIButtonInnerContentScale::ScaleMultiplier);
    t.Field("InTime", &UIButtonInnerContentScale::InTime);
    t.Field("OutTime", &UIButtonInnerContentScale::OutTime);
}

void UIButtonInnerContentScale::Awake() {
    if (!InnerContent && transform()->childCount() > 0) InnerContent = transform()->GetChild(0)->gameObject();
    // Read before the handlers are added, so no press can have altered it yet.
    if (InnerContent) innerContentDefaultScale = InnerContent->transform()->localScale();
    auto* trigger = gameObject()->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<engine::EventTrigger>();
    engine::Ref<UIButtonInnerContentScale> self = this;
    trigger->onPointerUp.push_back([self](engine::PointerEventData& e) {
        if (self) self->OnButtonRelease(e);
    });
    trigger->onPointerDown.push_back([self](engine::PointerEventData& e) {
        if (self) self->OnButtonClick(e);
    });
}

void UIButtonInnerContentScale::ScaleTo(engine::Vector3 scale, float time) {
    if (!InnerContent) return;
    // A quick tap releases before the press tween ends; without the kill both would write the same
    // scale.
    scaleTween.Kill();
    scaleTween = engine::TweenTransform::Scale(InnerContent->transform(), scale, time);
}

void UIButtonInnerContentScale::OnButtonClick(engine::PointerEventData&) {
    // With a resting scale of 1.5 and the default 0.8 the target is 1.2, however far the last
    // tween got.
    ScaleTo(innerContentDefaultScale * ScaleMultiplier, InTime);
}

void UIButtonInnerContentScale::OnButtonRelease(engine::PointerEventData&) {
    ScaleTo(innerContentDefaultScale, OutTime);
}

}  // namespace Classes::UI

TIPSY_COMPONENT(Classes::UI::UIButtonInnerContentScale);
