/*
 * Switches screens on and off by activating their objects, and slides the panels of animated ones
 * between markers. The inherited Show and Hide overloads lead to the virtual ShowAnimated and
 * HideAnimated, so a subclass that overrides those two is reached from each form except the
 * WithoutAnimation pair. PlayAnimations gathers the slides into one sequence, or sets the end
 * state directly when there are none.
 */
#include "ui/UIScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Classes::UI {

engine::Canvas* UIScreen::Canvas() {
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    return canvas.get();
}

void UIScreen::Show() {
    gameObject()->SetActive(true);
}

void UIScreen::Hide() {
    gameObject()->SetActive(false);
}

void UIScreenSideAnimation::Describe(engine::FieldTable<UIScreenSideAnimation>& t) {
    t.Field("Side", &UIScreenSideAnimation::Side);
    t.Field("Shown", &UIScreenSideAnimation::Shown);
    t.Field("Hided", &UIScreenSideAnimation::Hided);
    t.Field("ShowAnimation", &UIScreenSideAnimation::ShowAnimation);
    t.Field("HideAnimation", &UIScreenSideAnimation::HideAnimation);
    t.Field("ShowTweenData", &UIScreenSideAnimation::ShowTweenData);
    t.Field("HideTweenData", &UIScreenSideAnimation::HideTweenData);
}

void UIAnimatedScreen::Describe(engine::FieldTable<UIAnimatedScreen>& t) {
    t.Include<UIScreen>();
    t.Field("Animations", &UIAnimatedScreen::Animations);
}

void UIAnimatedScreen::Show() {
    ShowAnimated({});
}

void UIAnimatedScreen::Hide() {
    HideAnimated({});
}

void UIAnimatedScreen::Show(Callback onCompleted) {
    ShowAnimated(std::move(onCompleted));
}

void UIAnimatedScreen::Hide(Callback onCompleted) {
    HideAnimated(std::move(onCompleted));
}

void UIAnimatedScreen::ShowAnimated(Callback onCompleted) {
    UIScreen::Show();
    PlayAnimations(true, std::move(onCompleted));
}

void UIAnimatedScreen::HideAnimated(Callback onCompleted) {
    PlayAnimations(false, std::move(onCompleted));
}

void UIAnimatedScreen::ShowWithoutAnimation() {
    UIScreen::Show();
    for (UIScreenSideAnimation& a : Animations) {
        if (!a.Shown || !a.Side) continue;
        // This copies world positions, while the slides copy local ones; a panel and its markers
        // need the same parent space for both to agree.
        a.Side->transform()->setPosition(a.Shown->transform()->position());
    }
}

void UIAnimatedScreen::HideWithoutAnimation() {
    UIScreen::Hide();
}

void UIAnimatedScreen::PlayAnimations(bool isShowAnimation, Callback onCompleted) {
    slides.Kill();
    slides = {};
    engine::Sequence sequence = engine::Sequence::Create();
    bool any = false;
    for (UIScreenSideAnimation& a : Animations) {
        engine::Tween tween = PlayAnimationIfNeeded(isShowAnimation, a);
        if (!tween) continue;
        // Each slide is inserted at time 0, so they run together and the sequence lasts as long as
        // the longest: slides of 0.2 and 0.5 seconds complete at 0.5.
        sequence.Insert(0, tween);
        any = true;
    }
    if (any) {
        engine::Ref<UIAnimatedScreen> self(this);
        sequence.OnComplete([self, isShowAnimation, onCompleted] {
            if (!self) return;
            // The object goes inactive before onCompleted runs, so a callback that shows this
            // screen again is not undone.
            if (!isShowAnimation) self->gameObject()->SetActive(false);
            if (onCompleted) onCompleted();
        });
        slides = sequence;
        return;
    }
    // The sequence got no slides, so it is dropped and the end state is set directly.
    sequence.Kill();
    if (isShowAnimation)
        ShowWithoutAnimation();
    else
        gameObject()->SetActive(false);
    if (onCompleted) onCompleted();
}

engine::Tween UIAnimatedScreen::PlayAnimationIfNeeded(bool isShowAnimation, UIScreenSideAnimation& a) {
    if (isShowAnimation ? !a.ShowAnimation : !a.HideAnimation) return {};
    if (!a.Side || !a.Shown || !a.Hided) return {};
    engine::RectTransform* start = isShowAnimation ? a.Hided.get() : a.Shown.get();
    engine::RectTransform* target = isShowAnimation ? a.Shown.get() : a.Hided.get();
    const Core::Utils::TweenData& data = isShowAnimation ? a.ShowTweenData : a.HideTweenData;
    engine::Transform* side = a.Side->transform();
    // The panel jumps to the start marker first. A hide that interrupts a show therefore slides
    // from the shown marker, not from where the panel stopped.
    side->setLocalPosition(start->transform()->localPosition());
    return engine::TweenTransform::LocalMove(side, target->transform()->localPosition(), data.Time)
        .SetEase(data.Ease);
}

}  // namespace Classes::UI

TIPSY_COMPONENT(Classes::UI::UIScreen);
TIPSY_COMPONENT(Classes::UI::UIAnimatedScreen);
