// A full-screen loading overlay that fades in and out over its canvas group.
#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/flow/SingletonBehaviour.h"
#include "framework/utils/TweenData.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace Classes::Core::UI {

class UIPreloader : public SingletonBehaviour<UIPreloader> {
public:
    engine::Ref<engine::CanvasGroup> UICanvasGroup;
    engine::Ref<engine::GameObject> UICanvasContentRoot;
    // Duration in seconds, then the ease; content can replace both through Describe.
    Utils::TweenData ShowTween{0.2f, engine::Ease::Linear};
    Utils::TweenData HideTween{0.2f, engine::Ease::Linear};

    static void Describe(engine::FieldTable<UIPreloader>& t);

    bool IsShowed() const { return isShowed; }
    void Show();
    void Hide();
    // Ends the current fade, sets the alpha to from at once and returns the new tween, or an empty
    // one when there is no canvas group.
    engine::Tween TweenCanvasAlpha(float from, float to, float time, engine::Ease ease);

private:
    engine::Tween currentTween;
    // Changes when a fade starts, not when it ends: false while the overlay is still fading out.
    bool isShowed = false;
};

}  // namespace Classes::Core::UI
