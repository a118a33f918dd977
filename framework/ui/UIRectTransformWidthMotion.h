// Grows a rectangle's width by Speed canvas units per second; its height stays.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace Classes::Core::UI {

class UIRectTransformWidthMotion : public engine::Behaviour {
public:
    float Speed = 0;
    engine::Ref<engine::RectTransform> Transform;

    static void Describe(engine::FieldTable<UIRectTransformWidthMotion>& t);
    void Update() override;
};

}  // namespace Classes::Core::UI
