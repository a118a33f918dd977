// A pop-up message that scales in, stays CustomPopupDuration seconds after the latest message and scales out.
// The native toast of a phone has no counterpart on this platform.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/tween/Tween.h"
#include "framework/flow/GameScheduler.h"
#include "framework/flow/SingletonBehaviour.h"
#include "framework/utils/TweenData.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace Classes::Core::UI {

class UIToast : public SingletonBehaviour<UIToast> {
public:
    engine::Ref<engine::Text> CustomPopupText;
    engine::Ref<engine::CanvasGroup> CustomPopupCanvasGroup;
    engine::Ref<engine::GameObject> CustomPopupContentRoot;
    float CustomPopupDuration = 3;
    Utils::TweenData CustomPopupShowTween{0.3f, engine::Ease::OutBack};
    Utils::TweenData CustomPopupHideTween{0.3f, engine::Ease::InBack};

    static void Describe(engine::FieldTable<UIToast>& t);

    bool IsCustomPopupShowed() const { return isCustomPopupShowed; }
    bool IsHidePending() const { return static_cast<bool>(customPopupHideEvent); }

    void ShowCustomToast(const std::string& message);
    void HideCustomToast();
    void SetCustomPopupText(const std::string& text);
    engine::Tween ScaleCustomToast(engine::Vector3 from, engine::Vector3 to, float time, engine::Ease ease);
    // Phone toasts: nothing on this platform.
    void ShowToast(const std::string&) {}
    void ShowNativeToast(const std::string&) {}

private:
    void ScheduleHide();

    engine::Tween customPopupTween;
    bool isCustomPopupShowed = false;
    DelayedEventRef customPopupHideEvent;
};

}  // namespace Classes::Core::UI
