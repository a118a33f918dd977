// Press feedback for a button: its inner content (the first child unless set) shrinks while the finger is
// down and springs back on release. The targets are absolute, so repeated presses never add up.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

namespace Classes::UI {

class UIButtonInnerContentScale : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> InnerContent;
    float ScaleMultiplier = 0.8f;
    float InTime = 0.2f;
    float OutTime = 0.15f;

    static void Describe(engine::FieldTable<UIButtonInnerContentScale>& t);
    void Awake() override;

    engine::Vector3 InnerContentDefaultScale() const { return innerContentDefaultScale; }
    void OnButtonClick(engine::PointerEventData& eventData);
    void OnButtonRelease(engine::PointerEventData& eventData);

private:
    void ScaleTo(engine::Vector3 scale, float time);

    engine::Vector3 innerContentDefaultScale{1, 1, 1};
    engine::Tween scaleTween;
};

}  // namespace Classes::UI
