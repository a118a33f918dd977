// The screens: full-screen canvases the UI controller switches on and off. An animated screen slides its
// panels between a hidden and a shown marker when it shows or hides; a screen with nothing to slide in the
// asked direction snaps its panels and finishes inside the call.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "framework/utils/TweenData.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace Classes::UI {

using Callback = std::function<void()>;

class UIScreen : public engine::Behaviour {
public:
    static void Describe(engine::FieldTable<UIScreen>&) {}

    // The canvas on the screen's own object, looked up on first read.
    engine::Canvas* Canvas();

    virtual void Show();  // activates the screen's object
    virtual void Hide();  // deactivates it

private:
    engine::Ref<engine::Canvas> canvas;
};

// One panel that slides: its place while shown and while hidden are the local positions of two markers.
class UIScreenSideAnimation {
public:
    engine::Ref<engine::RectTransform> Side;
    engine::Ref<engine::RectTransform> Shown;
    engine::Ref<engine::RectTransform> Hided;
    bool ShowAnimation = false;
    bool HideAnimation = false;
    Core::Utils::TweenData ShowTweenData;
    Core::Utils::TweenData HideTweenData;

    static void Describe(engine::FieldTable<UIScreenSideAnimation>& t);
};

class UIAnimatedScreen : public UIScreen {
public:
    std::vector<UIScreenSideAnimation> Animations;

    static void Describe(engine::FieldTable<UIAnimatedScreen>& t);

    void Show() override;
    void Hide() override;
    // Activates the screen and slides its panels in; onCompleted runs when the last one arrives.
    virtual void ShowAnimated(Callback onCompleted = {});
    // Slides the panels out and deactivates the screen when the last one arrives, then runs onCompleted.
    virtual void HideAnimated(Callback onCompleted = {});

    void Show(Callback onCompleted);
    void Hide(Callback onCompleted);
    // Activates the screen and puts every panel at its shown marker at once.
    void ShowWithoutAnimation();
    // Deactivates the screen at once: no slide, no callback.
    void HideWithoutAnimation();
    void PlayAnimations(bool isShowAnimation, Callback onCompleted);
    // The panel's slide from its start marker to its target marker, or an empty handle when this record does
    // not slide in that direction (the panel then stays where it is).
    engine::Tween PlayAnimationIfNeeded(bool isShowAnimation, UIScreenSideAnimation& sideAnimation);

private:
    // The slide in progress. A new show or hide stops it where it is, callback and all: a hide that ended
    // after a later show would switch the shown screen off.
    engine::Sequence slides;
};

}  // namespace Classes::UI
