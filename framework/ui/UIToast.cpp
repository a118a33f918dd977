/*
 * Runs one pop-up through show, wait and hide. ShowCustomToast sets the text, scales the content
 * root up and schedules HideCustomToast, which scales it down and then deactivates it. A message
 * that arrives while the pop-up is shown only changes the text and restarts the wait. The scale
 * tween and the hide event are single slots, so the old one is killed or cancelled before a new
 * one takes its place.
 */
#include "framework/ui/UIToast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Classes::Core::UI {

void UIToast::Describe(engine::FieldTable<UIToast>& t) {
    t.Field("CustomPopupText", &UIToast::CustomPopupText);
    t.Field("CustomPopupCanvasGroup", &UIToast::CustomPopupCanvasGroup);
    t.Field("CustomPopupContentRoot", &UIToast::CustomPopupContentRoot);
    t.Field("CustomPopupDuration", &UIToast::CustomPopupDuration);
    t.Field("CustomPopupShowTween", &UIToast::CustomPopupShowTween);
    t.Field("CustomPopupHideTween", &UIToast::CustomPopupHideTween);
}

void UIToast::SetCustomPopupText(const std::string& text) {
    if (CustomPopupText) CustomPopupText->text = text;
}

engine::Tween UIToast::ScaleCustomToast(engine::Vector3 from, engine::Vector3 to, float time, engine::Ease ease) {
    customPopupTween.Kill();
    if (!CustomPopupContentRoot) return {};
    engine::Transform* t = CustomPopupContentRoot->transform();
    // The start scale is applied at once, so the tween runs from it and not from whatever scale an
    // interrupted tween left.
    t->setLocalScale(from);
    customPopupTween = engine::TweenTransform::Scale(t, to, time).SetEase(ease).SetUpdate(true);
    return customPopupTween;
}

void UIToast::ScheduleHide() {
    // The event may fire after this toast is gone, so it holds a reference to test instead of a
    // bare this.
    engine::Ref<UIToast> self = this;
    customPopupHideEvent = GameScheduler::Schedule(CustomPopupDuration, [self] {
        if (!self) return;
        // Emptied before hiding, so IsHidePending is already false and the event does not cancel
        // itself from inside its own call.
        self->customPopupHideEvent.reset();
        self->HideCustomToast();
    });
}

void UIToast::ShowCustomToast(const std::string& message) {
    if (isCustomPopupShowed) {
        SetCustomPopupText(message);
        // With a duration of 3, messages at 0 s and 2 s give one hide at 5 s; without the cancel
        // the first event would hide the second message at 3 s.
        GameScheduler::Cancel(customPopupHideEvent);
        ScheduleHide();
        return;
    }
    GameScheduler::Cancel(customPopupHideEvent);
    SetCustomPopupText(message);
    if (CustomPopupContentRoot) CustomPopupContentRoot->SetActive(true);
    isCustomPopupShowed = true;
    ScaleCustomToast(engine::Vector3(0, 0, 0), engine::Vector3(1, 1, 1), CustomPopupShowTween.Time,
                     CustomPopupShowTween.Ease);
    ScheduleHide();
}

void UIToast::HideCustomToast() {
    // Cleared as the scale-out begins, so a message arriving during it takes the full path in
    // ShowCustomToast: the root is activated and scaled up from zero again.
    isCustomPopupShowed = false;
    GameScheduler::Cancel(customPopupHideEvent);
    engine::Ref<engine::GameObject> root = CustomPopupContentRoot;
    ScaleCustomToast(engine::Vector3(1, 1, 1), engine::Vector3(0, 0, 0), CustomPopupHideTween.Time,
                     CustomPopupHideTween.Ease)
        .OnComplete([root] {
            if (root) root->SetActive(false);
        });
}

}  // namespace Classes::Core::UI

TIPSY_COMPONENT(Classes::Core::UI::UIToast);
