/*
 * Fades a canvas group in and out and switches its content root on and off around the fades. Show
 * and Hide both go through TweenCanvasAlpha, which keeps one current tween, so a new fade replaces
 * the one before. The root goes on before the fade in starts and off only when the fade out
 * completes.
 */
#include "framework/ui/UIPreloader.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Classes::Core::UI {

void UIPreloader::Describe(engine::FieldTable<UIPreloader>& t) {
    t.Field("UICanvasGroup", &UIPreloader::UICanvasGroup);
    t.Field("UICanvasContentRoot", &UIPreloader::UICanvasContentRoot);
    t.Field("ShowTween", &UIPreloader::ShowTween);
    t.Field("HideTween", &UIPreloader::HideTween);
    t.Action("Show", &UIPreloader::Show);
    t.Action("Hide", &UIPreloader::Hide);
}

engine::Tween UIPreloader::TweenCanvasAlpha(float from, float to, float time, engine::Ease ease) {
    currentTween.Kill();
    // The lambdas hold their own reference and test it on each call, so they use nothing of this
    // component while the tween runs.
    engine::Ref<engine::CanvasGroup> group = UICanvasGroup;
    if (!group) return {};
    group->alpha = from;
    currentTween = engine::Tween::To([group] { return group ? group->alpha : 0.0f; },
                                     [group](float a) {
                                         if (group) group->alpha = a;
                                     },
                                     to, time)
                       .SetEase(ease)
                       .SetUpdate(true)
                       .SetTarget(group.get());
    return currentTween;
}

void UIPreloader::Show() {
    // A repeated Show returns here, so it does not restart the fade from 0.
    if (isShowed) return;
    if (UICanvasContentRoot) UICanvasContentRoot->SetActive(true);
    isShowed = true;
    TweenCanvasAlpha(0, 1, ShowTween.Time, ShowTween.Ease);
}

void UIPreloader::Hide() {
    if (!isShowed) return;
    // Cleared before the fade out ends, so a Show during it is accepted and starts a new fade in.
    isShowed = false;
    engine::Ref<engine::GameObject> root = UICanvasContentRoot;
    TweenCanvasAlpha(1, 0, HideTween.Time, HideTween.Ease).OnComplete([root] {
        if (root) root->SetActive(false);
    });
}

}  // namespace Classes::Core::UI

TIPSY_COMPONENT(Classes::Core::UI::UIPreloader);
